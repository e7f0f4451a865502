#!/usr/bin/env bash
# What the dialog shows is what runs, in the real GIMP under Xvfb: a stored
# block outside the fields' ranges and choices opens as the fields can show
# it (the picture of the dialog equals that of a block of the shown values),
# and OK strokes and stores exactly that. A drawable that cannot be stroked
# is refused before the dialog opens.
#   dialog_shown.sh PLUGIN SCRIPT_FU_CLIENT OUT_DIR
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/gui-lib.sh"
source "$here/wedgeline-gui.sh"

wl_test_start "$@"
out=$WL_OUT

# The dialog, line style open, as it shows the stored block.
dialog_picture ()
{
  local png=$1 key=$2
  wl_open_dialog "$WL_IMAGE" "$WL_LAYER" "$out/run"
  gui_key "$WL_WINDOW" alt+l
  gui_screenshot "$WL_WINDOW" "$png" || gui_fail "no picture"
  wl_finish_dialog "$WL_WINDOW" "$out/run" "$key"
}

# PLANTED opens as SHOWN; OK then stores SHOWN and strokes as a
# non-interactive run with SHOWN does.
check_opens_as_shown ()
{
  local name=$1 planted=$2 shown=$3
  wl_new_image
  wl_set_stored_block "$shown"
  dialog_picture "$out/$name-shown.png" Escape
  wl_set_stored_block "$planted"
  dialog_picture "$out/$name-planted.png" alt+o
  gui_check "$name: opens as the values shown" 0 \
    "$(gui_pixels_differing "$out/$name-shown.png" "$out/$name-planted.png")"
  gui_check "$name: OK stores the values shown" "$shown" "$(wl_stored_block)"
  wl_save_png "$WL_IMAGE" "$WL_LAYER" "$out/$name-ok.png"

  wl_new_image
  wl_stroke "$WL_IMAGE" "$WL_LAYER" "$shown"
  wl_save_png "$WL_IMAGE" "$WL_LAYER" "$out/$name-noninteractive.png"
  gui_check "$name: OK strokes with the values shown" 0 \
    "$(gui_pixels_differing "$out/$name-ok.png" "$out/$name-noninteractive.png")"
}

# Widths 1e300 and -1, exponent 1e300, tolerance 1e-300, fill -1, cap 5,
# join 2^31-1, miter limit 1e300: each at its bound or first choice.
check_opens_as_shown out-of-range \
  "1e300 -1 1e300 1e-300 -1 5 2147483647 1e300 1" \
  "200 0 20 0.05 0 0 0 100 1"
# Numbers that are not finite open as their defaults; the others as their
# fields print them, to one digit (widths) or two; antialiasing 7 as on.
check_opens_as_shown unshown-digits \
  "12.34 nan 2.675 inf 1 2 1 10.005 7" \
  "12.3 2 2.67 0.5 1 2 1 10.01 1"

# A layer group: the interactive call is refused at once, no dialog opens
# (an open one would hold the call until it closed), nothing is stored.
wl_new_image
stored_before=$(wl_stored_block)
answer=$(gui_send "(let* ((image $WL_IMAGE) (group (car (gimp-layer-group-new image))))
                     (gimp-image-insert-layer image group 0 0)
                     ($WL_PROC RUN-INTERACTIVE image group 0 0 0 0 0 0 0 0 0))" 2>&1)
gui_check "a layer group: refused before the dialog" refused \
  "$(grep -q 'cannot be modified because it is a group item' <<< "$answer" && echo refused || echo "$answer")"
gui_check "a layer group: nothing stored" "$stored_before" "$(wl_stored_block)"
gui_check "a layer group: nothing painted" untouched "$(wl_untouched "$WL_LAYER")"

gui_summary
