#!/usr/bin/env bash
# A run that is ended before it is done leaves the image sound, in the real
# GIMP under Xvfb. On a large image in a display, with an ellipse selected
# and a path of many anchors (a run of several seconds), runs started from
# the image window are
#   - cancelled with the Cancel button of the window's progress bar while
#     the stroke is being built (GIMP then ends the plug-in),
#   - killed with SIGKILL while the stroke is being built,
#   - killed with SIGKILL in the final phase, just after the run has saved
#     the user's selection, and again just after it has selected the stroke
#     (the only phase that touches the image; GIMP then closes the undo
#     group the run left open).
# After each: undo is still enabled; the pixels are the user's or the whole
# stroke, never part of it; the selection and the channels are the user's,
# at most one Ctrl+Z away; Ctrl+Z and Ctrl+Y in the window work without an
# assertion message from GIMP; a pencil stroke drawn in the window can be
# undone. Then a new run strokes as the first one did, and a pencil stroke
# drawn in the window while a run is going is painted in full inside the
# user's selection and stays an undo step of its own.
#
# Then, on images of their own, the image is closed (its display deleted)
# and the path is deleted while a run goes on, while the stroke is built
# and just after the run has saved the selection: the run ends with one
# clear message (GIMP's own about the call that failed) and nothing else
# from GIMP, or, where the path had been read, strokes in full; the other
# image stays as it was. Here it is done as a user does, from outside the
# run: the run goes on in the window and the Script-Fu server is free to
# close or delete at a moment the image itself shows (the headless test in
# tests/e2e/sound_runs.scm meddles from inside the run, at exact calls).
#
# The runs are started from the image window, as a user does (a shortcut
# for the plug-in's menu entry, then Repeat Last, Ctrl+F), so that their
# progress shows in the window's status bar and the Script-Fu server stays
# free: the state of the image is read through it during and after a run.
#   interrupted.sh PLUGIN SCRIPT_FU_CLIENT OUT_DIR
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/gui-lib.sh"
source "$here/wedgeline-gui.sh"
source "$here/interrupted-lib.sh"

GUI_MENURC='(gtk_accel_path "<Actions>/plug-in/plug-in-wedgeline" "<Primary><Alt>w")'
GUI_TOTAL_TIMEOUT=${GUI_TOTAL_TIMEOUT:-840}
wl_test_start "$@"
out=$WL_OUT

# A spiral of many short straight pieces, drawn from an SVG file (a
# Script-Fu vector of that many points would not fit), 1000 anchors a
# stroke; round caps and joins, tolerance 0.05.
size=4000
anchors=${INTERRUPTED_ANCHORS:-150000}
settings="20 2 1 0.05 0 1 1 10 1"
perl -e '
  my ($n, $s) = @ARGV;
  print qq(<svg xmlns="http://www.w3.org/2000/svg" width="$s" height="$s">\n<path d=");
  for my $k (0 .. $n - 1) {
    my $a = 0.3 * $k;
    my $r = 0.05 * $s + 0.4 * $s * $k / $n;
    printf "%s%.2f %.2f ", ($k % 1000 ? "L" : "M"), $s / 2 + $r * cos $a, $s / 2 + $r * sin $a;
  }
  print qq("/>\n</svg>\n);' "$anchors" "$size" > "$GUI_TMP/spiral.svg"

# A new white image of the spiral in a display, the ellipse selected; sets
# IMAGE, LAYER, SELECTION, PATH_ID, DISPLAY_ID and WINDOW.
new_spiral_image ()
{
  local ids
  ids=$(gui_send "
    (let* ((image (car (gimp-image-new $size $size RGB)))
           (layer (car (gimp-layer-new image $size $size RGB-IMAGE \"Background\"
                                       100 LAYER-MODE-NORMAL))))
      (gimp-image-insert-layer image layer 0 0)
      (gimp-drawable-fill layer FILL-WHITE)
      (gimp-vectors-import-from-file image \"$GUI_TMP/spiral.svg\" FALSE FALSE)
      (gimp-image-set-active-vectors image (aref (cadr (gimp-image-get-vectors image)) 0))
      (gimp-image-select-ellipse image CHANNEL-OP-REPLACE 100 1000 2200 2000)
      (gimp-image-clean-all image)
      (list image layer (car (gimp-image-get-selection image))
            (car (gimp-image-get-active-vectors image))
            (car (gimp-display-new image))))") || gui_fail "cannot make the test image"
  read -r IMAGE LAYER SELECTION PATH_ID DISPLAY_ID < <(wl_numbers <<< "$ids")
  WINDOW=$(timeout "$GUI_TIMEOUT" xdotool search --sync --onlyvisible \
             --name "Untitled\]-$IMAGE\.") || gui_fail "no window shows image $IMAGE"
  WINDOW=$(head -n 1 <<< "$WINDOW")
}
new_spiral_image
wl_set_stored_block "$settings"

# What tells the states of the image apart: the layer's and the selection
# mask's histograms (mean, standard deviation, median), the selection's
# bounds and the number of channels.
histogram ()
{
  gui_send "(gimp-drawable-histogram $1 HISTOGRAM-VALUE 0.0 1.0)" | wl_numbers | cut -d' ' -f1-3
}
# GIMP's histogram counts the selected pixels only: the layer's is taken
# from a copy of it in an image of its own, whatever is selected (LAYER's:
# its argument, which the shared checks give, is that).
layer_state ()
{
  gui_send "(let* ((image (car (gimp-image-new $size $size RGB)))
                   (copy (car (gimp-layer-new-from-drawable $LAYER image))))
              (gimp-image-insert-layer image copy 0 0)
              (let ((h (gimp-drawable-histogram copy HISTOGRAM-VALUE 0.0 1.0)))
                (gimp-image-delete image)
                h))" | wl_numbers | cut -d' ' -f1-3
}
selection_state ()
{
  echo "$(gui_send "(gimp-selection-bounds $IMAGE)") $(histogram "$SELECTION")"
}
channels () { gui_send "(gimp-image-get-channels $IMAGE)" | wl_numbers | cut -d' ' -f1; }
image_state () { echo "$(layer_state) | $(selection_state) | $(channels)"; }

# GIMP's assertion messages so far.
assertions () { grep -c -E 'CRITICAL|assert' "$GUI_TMP/gimp.log"; }

# The plug-in's process, a child of our GIMP; empty when none runs.
plugin_pid ()
{
  pgrep -P "$GUI_GIMP_PID" -f "$GIMP2_DIRECTORY/plug-ins/wedgeline/wedgeline"
}

# Starts a run with KEYS in the image window and waits for its process;
# sets RUN_PID and RUN_START.
start_run ()
{
  gui_key "$WINDOW" "$@" || gui_fail "cannot send $* to the image window"
  gui_retry "$GUI_TIMEOUT" test -n "$(plugin_pid)" || gui_fail "no run started after $*"
  RUN_PID=$(plugin_pid)
  RUN_START=$SECONDS
}

run_going () { kill -0 "$RUN_PID" 2> /dev/null && [[ -n $(plugin_pid) ]]; }

wait_run_end ()
{
  local seconds=${1:-$GUI_TIMEOUT}
  gui_retry "$seconds" eval '! run_going'
}

# Sends KEYS to the image window, then waits until the image shows STATE.
press ()
{
  local state=$1; shift
  gui_key "$WINDOW" "$@" || gui_fail "cannot send $* to the image window"
  gui_retry "$GUI_STATE_TIMEOUT" test "$(image_state)" == "$state" || true
}

# A pencil stroke dragged across the middle of the canvas (the ellipse's
# middle), the pencil tool chosen with its key.
pencil_drag ()
{
  local w h x y
  eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
  w=$WIDTH; h=$HEIGHT
  gui_key "$WINDOW" n || return 1
  x=$((w / 2 - 40)); y=$((h / 2))
  xdotool mousemove --window "$WINDOW" "$x" "$y" mousedown 1 \
          mousemove --window "$WINDOW" $((x + 30)) $((y + 10)) \
          mousemove --window "$WINDOW" $((x + 60)) $((y + 20)) mouseup 1
}

# The user's image, before any run.
user=$(image_state)
user_layer=$(layer_state)
user_selection=$(selection_state)
user_channels=$(channels)
assertions_at_start=$(assertions)
gui_check "the test image: a white layer, an ellipse" \
  "255.0 0.0 255.0" "$user_layer"

# A run to the end, through the dialog: the picture every complete run
# must give, and how long a run lasts.
start_run ctrl+alt+w
dialog=$(gui_wait_window Wedgeline) || gui_fail "the Wedgeline dialog did not open"
gui_key "$dialog" alt+o || gui_fail "cannot press OK"
RUN_START=$SECONDS
wait_run_end || gui_fail "the run did not end"
echo "note: a complete run took about $((SECONDS - RUN_START)) s"
stroked=$(image_state)
stroked_layer=$(layer_state)
gui_check "a complete run paints" different \
  "$([[ $stroked_layer != "$user_layer" ]] && echo different || echo "$stroked_layer")"
gui_check "a complete run keeps the user's selection" "$user_selection" "$(selection_state)"
press "$user" ctrl+z
gui_check "a complete run: Ctrl+Z" "$user" "$(image_state)"

# The state after Ctrl+Z of the ellipse: nothing selected.
gui_key "$WINDOW" ctrl+z || gui_fail "cannot send ctrl+z to the image window"
gui_retry "$GUI_STATE_TIMEOUT" test "$(selection_state)" != "$user_selection" || true
empty_selection=$(image_state)
press "$user" ctrl+y
gui_check "Ctrl+Y gives the ellipse back" "$user" "$(image_state)"

# Cancel on the progress bar, a second of the run's processor time in, then SIGKILL as far in,
# while the stroke is being built.
CANCEL_RIGHT=60
end_while_building "cancelled from the progress bar" click_cancel
end_while_building "killed while building the stroke" kill_run

# SIGKILL in the final phase: as soon as the image shows that the run has
# saved the user's selection (a new channel), and as soon as it shows the
# stroke selected (the bounds of the spiral within the ellipse). The image
# is watched by a loop inside the Script-Fu server, one query after the
# other; GIMP answers them between the run's own calls, so the kill comes
# within a call or two of the change, while the run is still going.
channel_saved () { echo "(> (car (gimp-image-get-channels $IMAGE)) $user_channels)"; }
channel_saved=$(channel_saved)
stroke_selected="(not (equal? (gimp-selection-bounds $IMAGE)
                              '$(gui_send "(gimp-selection-bounds $IMAGE)")))"
kill_when "killed after saving the selection" "$channel_saved"
kill_when "killed after selecting the stroke" "$channel_saved" "$stroke_selected"

# A new run strokes as the first did, and is one undo step.
start_run ctrl+f
wait_run_end || gui_fail "the run did not end"
gui_check "a new run strokes as the first" "$stroked" "$(image_state)"
press "$user" ctrl+z
gui_check "a new run: Ctrl+Z" "$user" "$(image_state)"

# A pencil stroke drawn while a run is going.
pencil_during_run

# The image closed and the path deleted while a run goes on, each on an
# image of its own: a second of the run's processor time in, while the stroke is built, and in the
# final phase, as soon as the run has saved the user's selection. The run
# ends with one clear message or strokes in full; GIMP shows no other
# message, and the first image stays as it was.
main_image=$IMAGE main_layer=$LAYER main_selection=$SELECTION
main_state ()
{
  local IMAGE=$main_image LAYER=$main_layer SELECTION=$main_selection
  image_state
}
close_image () { echo "(gimp-display-delete $DISPLAY_ID)"; }
for when in building final; do
  meddle "image closed ($when)" $when close_image
  gui_check "image closed ($when): the image is gone, no other is left" "(1 #($main_image))" \
    "$(gui_send "(gimp-image-list)")"
done
delete_path () { echo "(gimp-image-remove-vectors $IMAGE $PATH_ID)"; }
for when in building final; do
  meddle "path deleted ($when)" $when delete_path
  # Either the run failed, said so and left the image alone, or it had read
  # the path already and stroked it in full, without a word.
  if [[ -n $MESSAGES ]]; then
    outcome="failed: $(image_state)"
  else
    outcome="stroked: $(layer_state) | $(selection_state)"
  fi
  gui_check "path deleted ($when): an error and the image untouched, or the whole stroke" yes \
    "$([[ $outcome == "failed: $user" || $outcome == "stroked: $stroked_layer | $user_selection" ]] \
       && echo yes || echo "$outcome")"
  gui_check "path deleted ($when): undo is enabled" "(1)" \
    "$(gui_send "(gimp-image-undo-is-enabled $IMAGE)")"
done
gui_check "no assertion message in all" "$assertions_at_start" "$(assertions)"

gui_summary
