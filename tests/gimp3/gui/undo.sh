#!/usr/bin/env bash
# Undo and redo of a dialog run in the real GIMP 3 under Xvfb: the run is one
# undo step. Ctrl+Z in the image window gives back the pixels, the selection
# and the channels of before, Ctrl+Y paints the stroke again, and the steps
# below the run are still there. Once with a user selection (an ellipse),
# once with none.
#
# The run is the dialog's, confirmed with OK; the user's path stays the
# only one and the selected one throughout. The layer is compared as a PNG
# file, pixel for pixel; the selection by its bounds and the histogram of
# its mask.
#   undo.sh PLUGIN SCRIPT_FU_CLIENT OUT_DIR
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/gui3-lib.sh"
source "$here/wedgeline-gui3.sh"
source "$here/../../gui/undo-lib.sh"

wl_test_start "$@"
out=$WL_OUT

# On the first curve of the wavy stroke, inside the ellipse: the default
# stroke covers it with the foreground colour.
probe="50 42"

# A 200x100 image in a display, drawn on (a dithered gradient), with a path
# of two curved strokes selected and nothing selected. Sets IMAGE, LAYER,
# SELECTION (the selection mask's id), DISPLAY_ID, WINDOW (the image
# window) and USER_PATH.
new_drawn_image ()
{
  local ids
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
      (gimp-path-stroke-new-from-points path 0 #($(undo_wave)) FALSE)
      (gimp-path-stroke-new-from-points
        path 0 #(20 90 20 90 60 90 140 10 180 10 180 10) FALSE)
      (gimp-image-set-selected-paths image (vector path))
      (gimp-selection-none image)
      (list image layer (car (gimp-image-get-selection image))
            (car (gimp-display-new image)) path))") \
    || gui_fail "cannot make the test image"
  read -r IMAGE LAYER SELECTION DISPLAY_ID USER_PATH < <(wl_numbers <<< "$ids")
  WINDOW=$(timeout "$GUI_TIMEOUT" xdotool search --sync --onlyvisible \
             --name "Untitled\]-$IMAGE\.") \
    || gui_fail "no window shows image $IMAGE"
  WINDOW=$(head -n 1 <<< "$WINDOW")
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
  gui_check "$what: the paths" "(#($USER_PATH))" "$(gui_send "(gimp-image-get-paths $IMAGE)")"
  gui_check "$what: the selected paths" "(#($USER_PATH))" \
    "$(gui_send "(gimp-image-get-selected-paths $IMAGE)")"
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

# With a user selection and antialiasing off: the hard-edged selection of
# the stroke and its clipping are recorded too.
wl_set_stored "10 2 4 0.5 color butt miter 10 no"
new_drawn_image
save_state unselected
unselected=$(signature)
gui_send "(gimp-image-select-ellipse $IMAGE CHANNEL-OP-REPLACE 30 10 140 80)" > /dev/null
stroke_recorded selection
one_channel='^\(#\([0-9]+\)\)$'
gui_check "selection: the run keeps the user's selection in a new channel" \
  "(#()), then one" \
  "$channels_before, then $([[ $channels_stroked =~ $one_channel ]] && echo one || echo "$channels_stroked")"
undo_redo selection selection
# The run is one step with the ellipse under it: two undos take back both,
# two redos bring both back.
press "$unselected" ctrl+z ctrl+z
check_state "selection, Ctrl+Z twice" unselected unselected "$channels_before"
press "$stroked" ctrl+y ctrl+y
check_state "selection, Ctrl+Y twice" stroked before "$channels_stroked"
gui_send "(gimp-display-delete $DISPLAY_ID)" > /dev/null || gui_fail "cannot close the display"

# With nothing selected, the defaults: no channel is made, and nothing is
# selected after the run, after undo and after redo.
wl_set_stored "$WL_DEFAULTS"
new_drawn_image
stroke_recorded "no selection"
gui_check "no selection: the run makes no channel" "$channels_before" "$channels_stroked"
undo_redo "no selection" unselected

gui_summary
