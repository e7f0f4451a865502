#!/usr/bin/env bash
# Undo and redo of a run in the real GIMP under Xvfb. The run records its
# few selection changes, the temporary path it selects the stroke through
# and the fill in one undo group: Ctrl+Z in the image window gives back the
# pixels, the selection and the channels of before, Ctrl+Y paints the stroke
# again, the steps below the run are still there, and the user's path stays
# the only one and the active one throughout. Once with a user selection (an
# ellipse), once with none.
#
# The run itself is sent through the Script-Fu server (non-interactive; its
# undo step is the one a dialog run makes). Undo and redo are the key presses
# Ctrl+Z and Ctrl+Y, sent with xdotool to the image window of a display
# opened on the image; the screenshots it leaves show that window after undo
# and after redo. Layer and selection mask are compared as PNG files, pixel
# for pixel.
#   undo.sh PLUGIN SCRIPT_FU_CLIENT OUT_DIR
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/gui-lib.sh"
source "$here/wedgeline-gui.sh"
source "$here/undo-lib.sh"

wl_test_start "$@"
out=$WL_OUT

# On the first curve of the wavy stroke, inside the ellipse: every stroke
# covers it with the foreground colour.
probe="50 42"

# A 200x100 image in a display, drawn on (a dithered gradient), with a path
# of two curved strokes made active and nothing selected. Sets IMAGE, LAYER,
# SELECTION (the selection mask's id), DISPLAY_ID, WINDOW (the image window)
# and USER_PATH.
new_drawn_image ()
{
  local ids
  ids=$(gui_send "
    (let* ((image (car (gimp-image-new 200 100 RGB)))
           (layer (car (gimp-layer-new image 200 100 RGB-IMAGE \"Background\"
                                       100 LAYER-MODE-NORMAL)))
           (path  (car (gimp-vectors-new image \"Path\"))))
      (gimp-image-insert-layer image layer 0 0)
      (gimp-context-push)
      (gimp-context-set-foreground '(250 220 60))
      (gimp-context-set-background '(20 120 220))
      (gimp-context-set-gradient-fg-bg-rgb)
      (gimp-drawable-edit-gradient-fill layer GRADIENT-LINEAR 0 FALSE 1 0 TRUE
                                        0 0 200 100)
      (gimp-context-pop)
      (gimp-image-insert-vectors image path 0 0)
      (gimp-vectors-stroke-new-from-points path 0 78 #($(undo_wave)) FALSE)
      (gimp-vectors-stroke-new-from-points
        path 0 12 #(20 90 20 90 60 90 140 10 180 10 180 10) FALSE)
      (gimp-image-set-active-vectors image path)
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

# What tells the states of a test apart at a glance: the channel list, the
# probe pixel and whether anything is selected.
signature ()
{
  echo "$(channels) | $(wl_pixel "$LAYER" $probe) |" \
       "$(gui_send "(gimp-selection-is-empty $IMAGE)")"
}

# Saves the layer and the selection mask as NAME-layer.png and
# NAME-selection.png in the output folder.
save_state ()
{
  wl_save_png "$IMAGE" "$LAYER" "$out/$1-layer.png"
  wl_save_png "$IMAGE" "$SELECTION" "$out/$1-selection.png"
}

# Checks that the image now holds the layer and selection saved as
# LAYER_STATE and SELECTION_STATE and the channel list CHANNELS.
check_state ()
{
  local what=$1 layer_state=$2 selection_state=$3 expected_channels=$4
  save_state now
  gui_check "$what: pixels of '$layer_state'" 0 \
    "$(gui_pixels_differing "$out/$layer_state-layer.png" "$out/now-layer.png")"
  gui_check "$what: selection of '$selection_state'" 0 \
    "$(gui_pixels_differing "$out/$selection_state-selection.png" "$out/now-selection.png")"
  gui_check "$what: channels" "$expected_channels" "$(channels)"
  gui_check "$what: the paths" "(1 #($USER_PATH))" "$(gui_send "(gimp-image-get-vectors $IMAGE)")"
  gui_check "$what: the active path" "($USER_PATH)" \
    "$(gui_send "(gimp-image-get-active-vectors $IMAGE)")"
}

# Runs the plug-in with SETTINGS, keeping the states before and after the
# run ("before", "stroked"; their signatures in before and stroked, their
# channel lists in channels_before and channels_stroked), and checks that it
# painted and left the selection as it found it.
stroke_recorded ()
{
  local what=$1 settings=$2
  save_state before
  before=$(signature)
  channels_before=$(channels)
  wl_stroke "$IMAGE" "$LAYER" "$settings"
  save_state stroked
  stroked=$(signature)
  channels_stroked=$(channels)
  gui_check "$what: the run paints the probe" "$WL_FOREGROUND" "$(wl_pixel "$LAYER" $probe)"
  gui_check "$what: the run leaves the selection as it was" 0 \
    "$(gui_pixels_differing "$out/before-selection.png" "$out/stroked-selection.png")"
}

# With a user selection and antialiasing off: the hard-edged selection of
# the stroke and its clipping are recorded too.
new_drawn_image
save_state unselected
unselected=$(signature)
gui_send "(gimp-image-select-ellipse $IMAGE CHANNEL-OP-REPLACE 30 10 140 80)" > /dev/null
stroke_recorded selection "10 2 4 0.5 0 0 0 10 0"
one_channel='^\(1 #\([0-9]+\)\)$'
gui_check "selection: the run keeps the user's selection in a new channel" \
  "(0 #()), then one" \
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
new_drawn_image
stroke_recorded "no selection" "$WL_DEFAULTS"
gui_check "no selection: the run makes no channel" "$channels_before" "$channels_stroked"
undo_redo "no selection" unselected

gui_summary
