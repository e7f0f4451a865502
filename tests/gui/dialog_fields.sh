#!/usr/bin/env bash
# The dialog's fields, in the real GIMP under Xvfb: they open with the
# stored settings, every edit reaches the stored block (held within the
# fields' bounds), Reset brings every field back to the defaults, and the
# width entries open in pixels and convert at the horizontal resolution.
# The pictures of the dialog, collapsed and expanded, are left in OUT_DIR.
#   dialog_fields.sh PLUGIN SCRIPT_FU_CLIENT OUT_DIR
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/gui-lib.sh"
source "$here/wedgeline-gui.sh"

wl_test_start "$@"
out=$WL_OUT

# Every setting off its default, every radio group off its first button.
stored="30 5 2.5 1.25 1 1 2 20 0"

# The dialog with the defaults, as pictures: collapsed, expanded, and
# expanded with the focus on the exponent (the reference for Reset).
wl_new_image
wl_open_dialog "$WL_IMAGE" "$WL_LAYER" "$out/run"
gui_screenshot "$WL_WINDOW" "$out/dialog-collapsed.png" || gui_fail "no picture"
gui_key "$WL_WINDOW" alt+l
gui_screenshot "$WL_WINDOW" "$out/dialog-expanded.png" || gui_fail "no picture"
gui_key "$WL_WINDOW" alt+x
gui_screenshot "$WL_WINDOW" "$out/defaults.png" || gui_fail "no picture"
wl_finish_dialog "$WL_WINDOW" "$out/run" Escape

# The stored settings open in the widgets; OK at once stores them unchanged.
wl_set_stored_block "$stored"
wl_open_dialog "$WL_IMAGE" "$WL_LAYER" "$out/run"
wl_finish_dialog "$WL_WINDOW" "$out/run" alt+o
gui_check "OK at once keeps the stored settings" "$stored" "$(wl_stored_block)"

# Reset shows and sets the defaults in every field (and the preview the
# default stroke: on a fresh image, as the reference's, since OK painted).
wl_new_image
wl_set_stored_block "$stored"
wl_open_dialog "$WL_IMAGE" "$WL_LAYER" "$out/run"
gui_key "$WL_WINDOW" alt+l alt+r alt+x
gui_screenshot "$WL_WINDOW" "$out/after-reset.png" || gui_fail "no picture"
gui_check "Reset shows the defaults in every field" 0 \
  "$(gui_pixels_differing "$out/defaults.png" "$out/after-reset.png")"
wl_finish_dialog "$WL_WINDOW" "$out/run" alt+o
gui_check "Reset then OK stores the defaults" "$WL_DEFAULTS" "$(wl_stored_block)"

# Edits of every field reach the stored block, held within the bounds:
# widths 0 to 200, tolerance 0.05 to 5, miter limit 0 to 100.
wl_set_stored_block "$stored"
wl_open_dialog "$WL_IMAGE" "$WL_LAYER" "$out/run"
wl_edit "$WL_WINDOW" alt+s 250
wl_edit "$WL_WINDOW" alt+e 0
wl_edit "$WL_WINDOW" alt+x 7.5
wl_edit "$WL_WINDOW" alt+t 9
# The fill label's mnemonic picks "Color". The image buttons are tab stops
# of their own: from the first join button (the join label's mnemonic, which
# also picks it) Shift+Tab reaches the last cap button and Right the next
# join button; Space picks the focused one.
gui_key "$WL_WINDOW" alt+f alt+l
gui_key "$WL_WINDOW" alt+j shift+Tab space
gui_key "$WL_WINDOW" alt+j Right space
wl_edit "$WL_WINDOW" alt+m 150
gui_key "$WL_WINDOW" alt+a
wl_finish_dialog "$WL_WINDOW" "$out/run" alt+o
gui_check "edited fields are stored, within their bounds" \
  "200 0 7.5 5 0 2 1 100 1" "$(wl_stored_block)"

# On an image measured in inches, 300 ppi across and 150 down, the widths
# still open in pixels; 0.5 in typed after choosing inches is 150 pixels.
wl_set_stored_block "$WL_DEFAULTS"
wl_new_image UNIT-INCH 300 150
wl_open_dialog "$WL_IMAGE" "$WL_LAYER" "$out/run"
gui_screenshot "$WL_WINDOW" "$out/inch-image.png" || gui_fail "no picture"
gui_check "widths open in pixels on an image in inches" 0 \
  "$(gui_pixels_differing "$out/dialog-collapsed.png" "$out/inch-image.png")"
# Tab leads from the start width to its unit menu, whose next unit after
# pixels is inches.
gui_key "$WL_WINDOW" alt+s Tab Down
wl_edit "$WL_WINDOW" alt+s 0.5
wl_finish_dialog "$WL_WINDOW" "$out/run" alt+o
gui_check "a width in inches is stored in pixels at the horizontal resolution" \
  "150 2 4 0.5 0 0 0 10 1" "$(wl_stored_block)"

gui_summary
