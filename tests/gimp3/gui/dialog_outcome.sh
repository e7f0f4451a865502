#!/usr/bin/env bash
# How the GIMP 3 dialog ends a run, in the real GIMP 3 under Xvfb: Cancel
# and Escape paint and keep nothing, OK strokes and keeps the settings, and
# a last-values run strokes with what OK kept.
#   dialog_outcome.sh PLUGIN SCRIPT_FU_CLIENT OUT_DIR
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/gui3-lib.sh"
source "$here/wedgeline-gui3.sh"

wl_test_start "$@"
out=$WL_OUT

# Ends a dialog with KEY after edits, as a user who changes their mind: the
# image must stay white and the kept settings as they were.
check_not_confirmed ()
{
  local key=$1 when=$2 kept_before
  kept_before=$(wl_stored)
  wl_new_image
  wl_open_dialog "$WL_IMAGE" "$WL_LAYER" "$out/run"
  wl_edit "$WL_WINDOW" alt+x 7.5
  gui_key "$WL_WINDOW" alt+i alt+p Right space
  wl_finish_dialog "$WL_WINDOW" "$out/run" "(#f)" "$key"
  gui_check "$key $when: nothing painted" untouched "$(wl_untouched "$WL_LAYER")"
  gui_check "$key $when: kept settings unchanged" "$kept_before" "$(wl_stored)"
}

gui_check "nothing kept before the first run" none "$(wl_stored)"
check_not_confirmed alt+c "before any confirmed run"
check_not_confirmed Escape "before any confirmed run"

# OK with the defaults: the path is stroked exactly as a non-interactive run
# with the defaults strokes it, and the defaults are kept.
wl_new_image
wl_open_dialog "$WL_IMAGE" "$WL_LAYER" "$out/run"
wl_finish_dialog "$WL_WINDOW" "$out/run" "(#t)" alt+o
gui_check "OK: the defaults kept" "$WL_DEFAULTS" "$(wl_stored)"
gui_check "OK: the path's centre has the foreground colour" \
  "$WL_FOREGROUND" "$(wl_pixel "$WL_LAYER" $WL_CENTRE)"
wl_check_stroke_as_kept "OK with the defaults"
cp "$out/kept-stroke.png" "$out/defaults-stroke.png"

check_not_confirmed alt+c "after a confirmed run"
check_not_confirmed Escape "after a confirmed run"

# A confirmed run with other settings, then a last-values run on a new
# image: it strokes with the kept settings and leaves them alone.
edited="30 2 1 0.5 color butt miter 10 yes"
wl_new_image
wl_open_dialog "$WL_IMAGE" "$WL_LAYER" "$out/run"
wl_edit "$WL_WINDOW" alt+w 30
wl_edit "$WL_WINDOW" alt+x 1
wl_finish_dialog "$WL_WINDOW" "$out/run" "(#t)" alt+o
gui_check "OK after edits: the edited settings kept" "$edited" "$(wl_stored)"

wl_new_image
gui_send "($WL_PROC #:run-mode RUN-WITH-LAST-VALS #:image $WL_IMAGE #:drawables (vector $WL_LAYER))" \
  > /dev/null || gui_fail "last-values run failed"
gui_check "last values: the kept settings unchanged" "$edited" "$(wl_stored)"
wl_check_stroke_as_kept "last values"
differing=$(gui_pixels_differing "$out/dialog-stroke.png" "$out/defaults-stroke.png")
gui_check "last values do not stroke with the defaults" yes \
  "$( ((differing > 0)) && echo yes || echo "no ($differing pixels differ)")"

gui_summary
