#!/usr/bin/env bash
# The GIMP 3 dialog's fields, in the real GIMP 3 under Xvfb: they open with
# the stored settings, every edit reaches the run and what GIMP keeps (held
# within the fields' bounds), and the width entries open in pixels and
# convert at the horizontal resolution. The pictures of the dialog, collapsed and expanded,
# are left in OUT_DIR.
#   dialog_fields.sh PLUGIN SCRIPT_FU_CLIENT OUT_DIR
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/gui3-lib.sh"
source "$here/wedgeline-gui3.sh"

wl_test_start "$@"
out=$WL_OUT

stored=$WL_OFF_DEFAULTS

# The dialog with the defaults, as pictures: collapsed and expanded.
wl_new_image
wl_open_dialog "$WL_IMAGE" "$WL_LAYER" "$out/run"
gui_screenshot "$WL_WINDOW" "$out/dialog-collapsed.png" || gui_fail "no picture"
gui_key "$WL_WINDOW" alt+i
gui_screenshot "$WL_WINDOW" "$out/dialog-expanded.png" || gui_fail "no picture"
wl_finish_dialog "$WL_WINDOW" "$out/run" "(#f)" Escape

# The stored settings open in the widgets: the dialog looks as it does when
# the same values are typed in, and OK at once keeps them and strokes with
# them.
wl_set_stored "$stored"
wl_new_image
wl_open_dialog "$WL_IMAGE" "$WL_LAYER" "$out/run"
wl_expanded_picture "$out/stored.png"
wl_finish_dialog "$WL_WINDOW" "$out/run" "(#t)" alt+o
gui_check "OK at once keeps the stored settings" "$stored" "$(wl_stored)"
wl_check_stroke_as_kept "OK at once"

# Every field typed in, from the defaults: the dialog shows what it shows
# when they were stored, and they reach the run.
wl_set_stored "$WL_DEFAULTS"
wl_new_image
wl_open_dialog "$WL_IMAGE" "$WL_LAYER" "$out/run"
gui_key "$WL_WINDOW" alt+i
wl_edit_settings "$WL_WINDOW" "$WL_DEFAULTS" "$stored"
gui_key "$WL_WINDOW" alt+i
wl_expanded_picture "$out/typed.png"
gui_check "typed settings look as stored ones" 0 \
  "$(gui_pixels_differing "$out/stored.png" "$out/typed.png")"
wl_finish_dialog "$WL_WINDOW" "$out/run" "(#t)" alt+o
gui_check "every edited field is kept" "$stored" "$(wl_stored)"
wl_check_stroke_as_kept "every field edited"

# Edits back the other way, beyond the bounds: widths 0 to 200, tolerance
# 0.05 to 5, miter limit 0 to 100 hold them.
wl_new_image
wl_open_dialog "$WL_IMAGE" "$WL_LAYER" "$out/run"
gui_key "$WL_WINDOW" alt+i
wl_edit_settings "$WL_WINDOW" "$stored" "250 0 7.5 9 color square round 150 yes"
wl_finish_dialog "$WL_WINDOW" "$out/run" "(#t)" alt+o
gui_check "edited fields are kept within their bounds" \
  "200 0 7.5 5 color square round 100 yes" "$(wl_stored)"
wl_check_stroke_as_kept "fields at their bounds"

# On an image measured in inches, 300 ppi across and 150 down, the widths
# still open in pixels, even when the last run showed inches; 0.5 in typed
# after choosing inches is 150 pixels.
wl_set_stored "$WL_DEFAULTS" inches
wl_new_image UNIT-INCH 300 150
wl_open_dialog "$WL_IMAGE" "$WL_LAYER" "$out/run"
gui_screenshot "$WL_WINDOW" "$out/inch-image.png" || gui_fail "no picture"
gui_check "widths open in pixels on an image in inches" 0 \
  "$(gui_pixels_differing "$out/dialog-collapsed.png" "$out/inch-image.png")"
# Tab leads from the start width to its unit menu, whose next unit after
# pixels is inches.
gui_key "$WL_WINDOW" alt+w Tab Down
wl_edit "$WL_WINDOW" alt+w 0.5
wl_finish_dialog "$WL_WINDOW" "$out/run" "(#t)" alt+o
gui_check "a width in inches is kept in pixels at the horizontal resolution" \
  "150 2 4 0.5 color butt miter 10 yes" "$(wl_stored)"

gui_summary
