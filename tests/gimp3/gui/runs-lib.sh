# What the GIMP 3 tests of runs that go wrong share (interrupted.sh,
# meddled.sh), on top of the checks that they share with the GIMP 2.10 test
# (tests/gui/interrupted-lib.sh, which it sources). Source it after
# gui3-lib.sh and wedgeline-gui3.sh, before wl_test_start: it gives the plug-in a shortcut, so that runs are started
# from the image window as a user starts them (Ctrl+Alt+W, then Repeat
# Last, Ctrl+F), their progress shows in the window's status bar and the
# Script-Fu server stays free to read and change the image while they go.
#
#   runs_settings            the run's settings, for wl_set_stored: round
#                            caps and joins, tolerance 0.05
#   new_spiral_image [PATHS [LAYERS]]
#                            a white 3000 x 3000 image in a display, an
#                            ellipse selected, and a spiral of 150 strokes
#                            of 1000 anchors (a run of a few seconds) split
#                            into PATHS paths (default 1), all selected, on
#                            LAYERS white layers (default 1), all selected.
#                            Sets IMAGE, LAYERS, SELECTION, PATHS (the ids
#                            from the top of their dialogs down),
#                            DISPLAY_ID, WINDOW.
#   layer_state LAYER        the layer's histogram (mean, deviation, median)
#   selection_state          the selection's bounds and mask histogram
#   image_state              what tells the states of IMAGE apart: every
#                            layer's state, the selection, the channels,
#                            (how many), the paths, the selected paths and
#                            layers
#   plugin_pid               the plug-in's process, empty when none runs
#   start_run KEY...         the keys to the image window, then a wait for
#                            the run's process: sets RUN_PID
#   run_going, wait_run_end [SECONDS]
#   press STATE KEY...       the keys, then a wait until the image shows STATE
#   pencil_drag              a pencil stroke across the middle of the canvas
#   channel_saved            the condition that the run has saved the
#                            selection (a channel more than the user's)
#   assertions               how many assertion messages GIMP has printed

source "$gui3_here/../../gui/interrupted-lib.sh"

# GIMP 3 redoes the adding of a channel (the run's copy of the selection)
# by selecting that channel: after Ctrl+Y the selected layers are GIMP's
# choice, not the run's, which selected the user's again at once but could
# not record that in the undo history.
redone_of () { echo "${1% | layers selected *}"; }
redone_state () { redone_of "$(image_state)"; }
press_redone ()
{
  local state
  state=$(redone_of "$1"); shift
  window_keys "$@" || gui_fail "cannot send $* to the image window"
  gui_retry 10 test "$(redone_state)" == "$state" || true
}

GUI_SHORTCUTS='(action "plug-in-wedgeline" "<Primary><Alt>w")'
# No accessibility bus under Xvfb: GTK would warn about it in every GTK
# process, which the message counts would take for GIMP's.
export NO_AT_BRIDGE=1

runs_settings="20 2 1 0.05 color round round 10 yes"
spiral_size=3000

# The spiral's SVG file with its strokes split into PATHS paths (files are
# made once for each split).
spiral_svg ()
{
  local paths=$1 file=$GUI_TMP/spiral-$1.svg
  [[ -f $file ]] || perl -e '
    my ($n, $s, $paths) = @ARGV;
    my $strokes = $n / 1000;
    print qq(<svg xmlns="http://www.w3.org/2000/svg" width="$s" height="$s">\n);
    for my $p (0 .. $paths - 1) {
      print qq(<path d=");
      for my $k ($p * $strokes / $paths * 1000 .. ($p + 1) * $strokes / $paths * 1000 - 1) {
        my $a = 0.3 * $k;
        my $r = 0.05 * $s + 0.4 * $s * $k / $n;
        printf "%s%.2f %.2f ", ($k % 1000 ? "L" : "M"),
               $s / 2 + $r * cos $a, $s / 2 + $r * sin $a;
      }
      print qq("/>\n);
    }
    print qq(</svg>\n);' 150000 "$spiral_size" "$paths" > "$file"
  echo "$file"
}

new_spiral_image ()
{
  local paths=${1:-1} layers=${2:-1} ids
  ids=$(gui_send "
    (let* ((size $spiral_size)
           (image (car (gimp-image-new size size RGB)))
           (layers (let loop ((k 0) (made '()))
                     (if (= k $layers) (list->vector (reverse made))
                         (let ((layer (car (gimp-layer-new image \"Layer\" size size
                                                           RGB-IMAGE 100 LAYER-MODE-NORMAL))))
                           (gimp-image-insert-layer image layer 0 0)
                           (gimp-drawable-fill layer FILL-WHITE)
                           (loop (+ k 1) (cons layer made)))))))
      (gimp-image-import-paths-from-file image \"$(spiral_svg "$paths")\" FALSE FALSE)
      (gimp-image-set-selected-paths image (car (gimp-image-get-paths image)))
      (gimp-image-set-selected-layers image layers)
      (gimp-image-select-ellipse image CHANNEL-OP-REPLACE (/ size 40) (/ size 4)
                                 (* size 0.55) (/ size 2))
      (gimp-image-clean-all image)
      (list image (car (gimp-display-new image)) (car (gimp-image-get-selection image))
            'layers (car (gimp-image-get-layers image))
            'paths (car (gimp-image-get-paths image))))") \
    || gui_fail "cannot make the test image"
  read -r IMAGE DISPLAY_ID SELECTION < <(wl_numbers <<< "${ids%%layers*}")
  ids=${ids#*layers}
  LAYERS=$(wl_numbers <<< "${ids%%paths*}")
  PATHS=$(wl_numbers <<< "${ids#*paths}")
  WINDOW=$(timeout "$GUI_TIMEOUT" xdotool search --sync --onlyvisible \
             --name "Untitled\]-$IMAGE\.") || gui_fail "no window shows image $IMAGE"
  WINDOW=$(head -n 1 <<< "$WINDOW")
}

# GIMP's histogram counts the selected pixels only: a layer's is taken from
# a copy of it in an image of its own.
layer_state ()
{
  gui_send "(let* ((image (car (gimp-image-new $spiral_size $spiral_size RGB)))
                   (copy (car (gimp-layer-new-from-drawable $1 image))))
              (gimp-image-insert-layer image copy 0 0)
              (let ((h (gimp-drawable-histogram copy HISTOGRAM-VALUE 0.0 1.0)))
                (gimp-image-delete image)
                h))" | wl_numbers | cut -d' ' -f1-3
}

selection_state ()
{
  echo "$(gui_send "(gimp-selection-bounds $IMAGE)")" \
       "$(gui_send "(gimp-drawable-histogram $SELECTION HISTOGRAM-VALUE 0.0 1.0)" \
            | wl_numbers | cut -d' ' -f1-3)"
}

image_state ()
{
  local layer state=
  for layer in $LAYERS; do
    state+="$(layer_state "$layer") | "
  done
  echo "$state$(selection_state) | channels $(channel_count)" \
       "| paths $(gui_send "(gimp-image-get-paths $IMAGE)")" \
       "selected $(gui_send "(gimp-image-get-selected-paths $IMAGE)")" \
       "| layers selected $(gui_send "(gimp-image-get-selected-layers $IMAGE)")"
}

plugin_pid ()
{
  pgrep -P "$GUI_GIMP_PID" -f "$GIMP3_DIRECTORY/plug-ins/wedgeline/wedgeline"
}

# The image window takes keys with the focus alone: a click would land on
# its menu bar or canvas.
window_keys ()
{
  gui_focus "$WINDOW" && xdotool key --delay 50 "$@"
}

start_run ()
{
  window_keys "$@" || gui_fail "cannot send $* to the image window"
  gui_retry "$GUI_TIMEOUT" test -n "$(plugin_pid)" || gui_fail "no run started after $*"
  RUN_PID=$(plugin_pid)
}

run_going () { kill -0 "$RUN_PID" 2> /dev/null && [[ -n $(plugin_pid) ]]; }

wait_run_end ()
{
  gui_retry "${1:-$GUI_TIMEOUT}" eval '! run_going'
}

press ()
{
  local state=$1; shift
  window_keys "$@" || gui_fail "cannot send $* to the image window"
  gui_retry "$GUI_STATE_TIMEOUT" test "$(image_state)" == "$state" || true
}

# The pencil tool chosen with its key, then a drag near the middle of the
# canvas, inside the ellipse.
pencil_drag ()
{
  local x y
  eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
  window_keys n || return 1
  x=$((WIDTH / 2 - 60)); y=$((HEIGHT / 2))
  xdotool mousemove --window "$WINDOW" "$x" "$y" mousedown 1 \
          mousemove --window "$WINDOW" $((x + 30)) $((y + 10)) \
          mousemove --window "$WINDOW" $((x + 60)) $((y + 20)) mouseup 1
}

channel_count ()
{
  gui_send "(vector-length (car (gimp-image-get-channels $IMAGE)))" | wl_numbers
}

channel_saved ()
{
  echo "(> (vector-length (car (gimp-image-get-channels $IMAGE))) $(channel_count))"
}

assertions () { grep -c -E 'CRITICAL|assert' "$GUI_TMP/gimp.log"; }
