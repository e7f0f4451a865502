#!/usr/bin/env bash
# The GIMP 3 dialog's Reset menu, in the real GIMP 3 under Xvfb: Reset to
# the factory defaults shows and keeps the defaults in every field, Reset to
# the initial values undoes every edit since the dialog opened.
#   dialog_reset.sh PLUGIN SCRIPT_FU_CLIENT OUT_DIR
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/gui3-lib.sh"
source "$here/wedgeline-gui3.sh"

wl_test_start "$@"
out=$WL_OUT

stored=$WL_OFF_DEFAULTS

# The defaults, as the reference picture.
wl_new_image
wl_open_dialog "$WL_IMAGE" "$WL_LAYER" "$out/run"
wl_expanded_picture "$out/defaults.png"
wl_finish_dialog "$WL_WINDOW" "$out/run" "(#f)" Escape

# Reset to the defaults shows and keeps them in every field; Reset to the
# opening values undoes the edits.
wl_set_stored "$stored"
wl_new_image
wl_open_dialog "$WL_IMAGE" "$WL_LAYER" "$out/run"
wl_reset "$WL_WINDOW" factory
wl_expanded_picture "$out/after-reset.png"
gui_check "Reset to the defaults shows them in every field" 0 \
  "$(gui_pixels_differing "$out/defaults.png" "$out/after-reset.png")"
wl_finish_dialog "$WL_WINDOW" "$out/run" "(#t)" alt+o
gui_check "Reset to the defaults, then OK, keeps the defaults" "$WL_DEFAULTS" "$(wl_stored)"

wl_set_stored "$stored"
wl_new_image
wl_open_dialog "$WL_IMAGE" "$WL_LAYER" "$out/run"
gui_key "$WL_WINDOW" alt+i
wl_edit_settings "$WL_WINDOW" "$stored" "$WL_DEFAULTS"
wl_reset "$WL_WINDOW" initial
wl_finish_dialog "$WL_WINDOW" "$out/run" "(#t)" alt+o
gui_check "Reset to the opening values undoes every edit" "$stored" "$(wl_stored)"

gui_summary
