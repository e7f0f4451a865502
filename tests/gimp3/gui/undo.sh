#!/usr/bin/env bash
# Undo and redo of a dialog run in the real GIMP 3 under Xvfb: the run is one
# undo step. Ctrl+Z in the image window gives back the pixels, the selection
# and the channels of before, Ctrl+Y paints the stroke again, and the steps
# below the run are still there. Once with a user selection (an ellipse),
# once with none.
#
# The run is the dialog's, confirmed with OK. The layer is compared as a PNG
# file, pixel for pixel; the selection by its bounds and the histogram of
# its mask.
#   undo.sh PLUGIN SCRIPT_FU_CLIENT OUT_DIR
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/gui3-lib.sh"
source "$here/wedgeline-gui3.sh"

wl_test_start "$@"
out=$WL_OUT

# On the first curve of the wavy stroke, inside the ellipse: the default
# stroke covers it with the foreground colour.
probe="50 42"

# A 200x100 image in a display, drawn on (a dithered gradient), with a path
# of two curved strokes selected and nothing selected. Sets IMAGE, LAYER,
# SELECTION (the selection mask's id), DISPLAY_ID and WINDOW (the image
# window).
new_drawn_image ()
{
  local wave="" k x y ids
  for k in $(seq 0 12); do
    x=$((40 + 10 * k)); y=$((k % 2 ? 42 : 58))
    wave+=" $((x - 4)) $y $x $y $((x + 4)) $y"
  done
  ids=$(gui_send "
    (let* ((image (car (gimp-image-new 200 100 RGB)))
           (layer (car (gimp-layer-new image \"Background\" 200 100 RGB-IMAGE
                                       100 LAYER-MODE-NORMAL)))
           (path  (car (gimp-path-new image \"Path\"))))
      (gimp-image-insert-layer image layer 0 0)
      (gimp-context-push)
      (gimp-context-set-foreground '(250 220 60))
      (gimp-context-set-background '(20 120 220))
      (gimp-context-set-gradient-fg-bg-rgb)
      (gimp-drawable-edit-gradient-fill layer GRADIENT-LINEAR 0 FALSE 1 0 TRUE
                                        0 0 200 100)
      (gimp-context-pop)
      (gimp-image-insert-path image path 0 0)
      (gimp-path-stroke-new-from-points path 0 #($wave) FALSE)
      (gimp-path-stroke-new-from-points
        path 0 #(20 90 20 90 60 90 140 10 180 10 180 10) FALSE)
      (gimp-image-set-selected-paths image (vector path))
      (gimp-selection-none image)
      (list image layer (car (gimp-image-get-selection image))
            (car (gimp-display-new image))))") \
    || gui_fail "cannot make the test image"
  read -r IMAGE LAYER SELECTION DISPLAY_ID < <(wl_numbers <<< "$ids")
  WINDOW=$(timeout "$GUI_TIMEOUT" xdotool search --sync --onlyvisible \
             --name "Untitled\]-$IMAGE\.") \
    || gui_fail "no window shows image $IMAGE"
  WINDOW=$(head -n 1 <<< "$WINDOW")
}

channels ()
{
  gui_send "(gimp-image-get-channels $IMAGE)"
}

selection_state ()
{
  echo "$(gui_send "(gimp-selection-bounds $IMAGE)")" \
       "$(gui_send "(gimp-drawable-histogram $SELECTION HISTOGRAM-VALUE 0.0 1.0)")"
}

# What tells the states of a test apart at a glance: the channel list, the
# probe pixel and the selection.
signature ()
{
  echo "$(channels) | $(wl_pixel "$LAYER" $probe) | $(selection_state)"
}

# Saves the layer as NAME-layer.png and the selection's state in
# NAME-selection.txt in the output folder.
save_state ()
{
  wl_save_png "$IMAGE" "$out/$1-layer.png"
  selection_state > "$out/$1-selection.txt"
}

# Sends KEYS to the image window and waits until GIMP has handled them,
# that is until the image shows SIGNATURE; the checks that follow say what
# is wrong if it never does. The image window takes keys once it has the
# focus; a click into it would land on its menu bar or canvas.
press ()
{
  local expected=$1; shift
  gui_focus "$WINDOW" && xdotool key --delay 50 "$@" \
    || gui_fail "cannot send $* to the image window"
  gui_retry 10 test "$(signature)" == "$expected" \
    || echo "note: after $*: $(signature), expected $expected"
}

# A picture of the image window for the record, a moment after GIMP has
# handled the keys (the marching ants never hold still).
snapshot ()
{
  sleep 1
  gui_capture "$WINDOW" "$out/$1.png" || echo "note: no screenshot $1.png"
}

# Checks that the image now holds the layer and selection saved as
# LAYER_STATE and SELECTION_STATE and the channel list CHANNELS.
check_state ()
{
  local what=$1 layer_state=$2 selection_state=$3 expected_channels=$4
  save_state now
  gui_check "$what: pixels of '$layer_state'" 0 \
    "$(gui_pixels_differing "$out/$layer_state-layer.png" "$out/now-layer.png")"
  gui_check "$what: selection of '$selection_state'" \
    "$(cat "$out/$selection_state-selection.txt")" "$(cat "$out/now-selection.txt")"
  gui_check "$what: channels" "$expected_channels" "$(channels)"
}

# Runs the dialog and confirms it, keeping the states before and after the
# run ("before", "stroked"; their signatures in before and stroked, their
# channel lists in channels_before and channels_stroked), and checks that it
# painted and left the selection as it found it.
stroke_recorded ()
{
  local what=$1
  save_state before
  before=$(signature)
  channels_before=$(channels)
  wl_open_dialog "$IMAGE" "$LAYER" "$out/run"
  wl_finish_dialog "$WL_WINDOW" "$out/run" "(#t)" alt+o
  save_state stroked
  stroked=$(signature)
  channels_stroked=$(channels)
  gui_check "$what: the run paints the probe" "$WL_FOREGROUND" "$(wl_pixel "$LAYER" $probe)"
  gui_check "$what: the run leaves the selection as it was" \
    "$(cat "$out/before-selection.txt")" "$(cat "$out/stroked-selection.txt")"
}

# Ctrl+Z, then Ctrl+Y, with a picture of the window after each (NAME-undone,
# NAME-redone).
undo_redo ()
{
  local what=$1 name=$2
  press "$before" ctrl+z
  snapshot "$name-undone"
  check_state "$what, Ctrl+Z" before before "$channels_before"
  press "$stroked" ctrl+y
  snapshot "$name-redone"
  check_state "$what, Ctrl+Y" stroked before "$channels_stroked"
}

# With a user selection.
new_drawn_image
save_state unselected
unselected=$(signature)
gui_send "(gimp-image-select-ellipse $IMAGE CHANNEL-OP-REPLACE 30 10 140 80)" > /dev/null
stroke_recorded selection
undo_redo selection selection
# The run is one step with the ellipse under it: two undos take back both,
# two redos bring both back.
press "$unselected" ctrl+z ctrl+z
check_state "selection, Ctrl+Z twice" unselected unselected "$channels_before"
press "$stroked" ctrl+y ctrl+y
check_state "selection, Ctrl+Y twice" stroked before "$channels_stroked"
gui_send "(gimp-display-delete $DISPLAY_ID)" > /dev/null || gui_fail "cannot close the display"

# With nothing selected: nothing is selected after the run, after undo and
# after redo.
new_drawn_image
stroke_recorded "no selection"
gui_check "no selection: the run makes no channel" "$channels_before" "$channels_stroked"
undo_redo "no selection" unselected

gui_summary
