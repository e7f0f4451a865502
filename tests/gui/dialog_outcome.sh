#!/usr/bin/env bash
# How the dialog ends a run, in the real GIMP under Xvfb: Cancel and Escape
# paint and store nothing, OK strokes and stores the settings, and a
# last-values run strokes with what OK stored.
#   dialog_outcome.sh PLUGIN SCRIPT_FU_CLIENT OUT_DIR
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/gui-lib.sh"
source "$here/wedgeline-gui.sh"

wl_test_start "$@"
out=$WL_OUT

# Ends a dialog with KEY after an edit, as a user who changes their mind;
# the image must stay white and the stored block as it was.
check_not_confirmed ()
{
  local key=$1 when=$2 stored_before
  stored_before=$(wl_stored_block)
  wl_new_image
  wl_open_dialog "$WL_IMAGE" "$WL_LAYER" "$out/run"
  wl_edit "$WL_WINDOW" alt+x 7.5
  wl_finish_dialog "$WL_WINDOW" "$out/run" "$key"
  gui_check "$key $when: nothing painted" untouched "$(wl_untouched "$WL_LAYER")"
  gui_check "$key $when: stored block unchanged" "$stored_before" "$(wl_stored_block)"
}

gui_check "nothing stored before the first run" none "$(wl_stored_block)"
check_not_confirmed alt+c "before any confirmed run"
check_not_confirmed Escape "before any confirmed run"

# OK with the defaults: the path is stroked exactly as a non-interactive run
# with the defaults strokes it, and the defaults are stored.
wl_new_image
wl_open_dialog "$WL_IMAGE" "$WL_LAYER" "$out/run"
wl_finish_dialog "$WL_WINDOW" "$out/run" alt+o
gui_check "OK: defaults stored" "$WL_DEFAULTS" "$(wl_stored_block)"
gui_check "OK: the path's centre has the foreground colour" \
  "$WL_FOREGROUND" "$(wl_pixel "$WL_LAYER" $WL_CENTRE)"
wl_save_png "$WL_IMAGE" "$WL_LAYER" "$out/ok-defaults.png"

wl_new_image
wl_stroke "$WL_IMAGE" "$WL_LAYER" "$WL_DEFAULTS"
wl_save_png "$WL_IMAGE" "$WL_LAYER" "$out/noninteractive-defaults.png"
gui_check "OK strokes like a non-interactive run with the same settings" 0 \
  "$(gui_pixels_differing "$out/ok-defaults.png" "$out/noninteractive-defaults.png")"

check_not_confirmed alt+c "after a confirmed run"
check_not_confirmed Escape "after a confirmed run"

# A confirmed run with other settings, then a last-values run on a fresh
# image: it strokes with the stored block and leaves it alone.
edited="30 2 1 0.5 0 0 0 10 1"
wl_new_image
wl_open_dialog "$WL_IMAGE" "$WL_LAYER" "$out/run"
wl_edit "$WL_WINDOW" alt+s 30
wl_edit "$WL_WINDOW" alt+x 1
wl_finish_dialog "$WL_WINDOW" "$out/run" alt+o
gui_check "OK after edits: edited settings stored" "$edited" "$(wl_stored_block)"

wl_new_image
gui_send "($WL_PROC RUN-WITH-LAST-VALS $WL_IMAGE $WL_LAYER 0 0 0 0 0 0 0 0 0)" > /dev/null \
  || gui_fail "last-values run failed"
wl_save_png "$WL_IMAGE" "$WL_LAYER" "$out/last-values.png"
gui_check "last values: stored block unchanged" "$edited" "$(wl_stored_block)"

wl_new_image
wl_stroke "$WL_IMAGE" "$WL_LAYER" "$edited"
wl_save_png "$WL_IMAGE" "$WL_LAYER" "$out/noninteractive-edited.png"
gui_check "last values stroke like a non-interactive run with the stored block" 0 \
  "$(gui_pixels_differing "$out/last-values.png" "$out/noninteractive-edited.png")"
differing=$(gui_pixels_differing "$out/last-values.png" "$out/noninteractive-defaults.png")
gui_check "last values do not stroke with the defaults" yes \
  "$( ((differing > 0)) && echo yes || echo "no ($differing pixels differ)")"

gui_summary
