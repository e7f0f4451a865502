#!/usr/bin/env bash
# The taper shape in the GIMP 3 dialog, in the real GIMP 3 under Xvfb: a
# choice above the widths whose "Both ends" relabels the start width
# "Middle width" (its mnemonic then reaches the field), the preview
# following; OK keeps the shape with the other settings; Reset to the
# defaults brings the taper toward the end back.
#   dialog_shape.sh PLUGIN SCRIPT_FU_CLIENT OUT_DIR
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/gui3-lib.sh"
source "$here/wedgeline-gui3.sh"

wl_test_start "$@"
out=$WL_OUT

# The shape GIMP keeps for the next run, or "none" (the default then).
stored_shape ()
{
  local file
  file=$(wl_last_file)
  [[ -f $file ]] || { echo none; return; }
  local shape
  shape=$(sed -n 's/^(taper-shape "\([^"]*\)")$/\1/p' "$file")
  echo "${shape:-none}"
}

# The dialog's picture, the focus put in the start width by MNEMONIC (its
# label's: alt+w "Start _width", alt+d "Mi_ddle width"), as BASE.png, and
# its preview cropped out of it as BASE-preview.png: the white of the image
# at the top left.
shoot ()
{
  gui_key "$WL_WINDOW" "$2"
  gui_screenshot "$WL_WINDOW" "$1.png" || gui_fail "no picture"
  convert "$1.png" -crop "$(convert "$1.png" -crop 300x200+0+0 +repage -fill black \
                              +opaque white -format '%@' info:)" +repage "$1-preview.png"
}

# Keeps both ends for the next run, beside the nine settings kept.
keep_both_ends ()
{
  wl_set_stored "$1"
  sed -i 's/^# end of settings$/(taper-shape "both-ends")\n&/' "$(wl_last_file)"
}

# Opens as GIMP kept it: toward the end, "Start width".
wl_set_stored "$WL_DEFAULTS"
wl_new_image
wl_open_dialog "$WL_IMAGE" "$WL_LAYER" "$out/run"
shoot "$out/toward-end" alt+w
# The shape's mnemonic ("Taperin_g") focuses its button that is on; Down
# picks "Both ends": the label reads "Mi_ddle width", the preview follows.
gui_key "$WL_WINDOW" alt+g Down
shoot "$out/both-ends" alt+d
gui_check "Both ends changes the preview" yes \
  "$(d=$(gui_pixels_differing "$out/toward-end-preview.png" "$out/both-ends-preview.png");
     [[ $d != 0 && $d != size ]] && echo yes || echo "$d pixels differ")"
gui_key "$WL_WINDOW" alt+g Up
shoot "$out/toward-end-again" alt+w
gui_check "Toward the end again shows the dialog of before" 0 \
  "$(gui_pixels_differing "$out/toward-end.png" "$out/toward-end-again.png")"
wl_finish_dialog "$WL_WINDOW" "$out/run" "(#f)" Escape
gui_check "Cancel keeps no shape" none "$(stored_shape)"

# OK with both ends keeps it with the settings, the start width typed as
# the middle width.
wl_new_image
wl_open_dialog "$WL_IMAGE" "$WL_LAYER" "$out/run"
gui_key "$WL_WINDOW" alt+g Down
wl_edit "$WL_WINDOW" alt+d 24
wl_finish_dialog "$WL_WINDOW" "$out/run" "(#t)" alt+o
gui_check "OK keeps both ends" both-ends "$(stored_shape)"
gui_check "and the nine settings, the middle width the start width" \
  "24 2 4 0.5 color butt miter 10 yes" "$(wl_stored)"
# The stroke is thin at its start: five pixels in it is some 7 wide, where
# toward the end it is 24.
gui_check "the run strokes thin at both ends" "255 255 255" "$(wl_pixel "$WL_LAYER" 25 55)"

# Kept, both ends open as chosen above; Reset to the defaults brings the
# taper toward the end back, and the start width's label.
keep_both_ends "$WL_DEFAULTS"
wl_new_image
wl_open_dialog "$WL_IMAGE" "$WL_LAYER" "$out/run"
shoot "$out/opened-both-ends" alt+d
gui_check "a dialog opened with both ends kept shows what choosing it showed" 0 \
  "$(gui_pixels_differing "$out/both-ends.png" "$out/opened-both-ends.png")"
wl_reset "$WL_WINDOW" factory
reset_shown ()
{
  shoot "$out/reset" alt+w
  [[ $(gui_pixels_differing "$out/toward-end.png" "$out/reset.png") == 0 ]]
}
gui_retry 10 reset_shown
gui_check "Reset to the defaults shows the taper toward the end" 0 \
  "$(gui_pixels_differing "$out/toward-end.png" "$out/reset.png")"
wl_finish_dialog "$WL_WINDOW" "$out/run" "(#t)" alt+o
gui_check "Reset then OK keeps the taper toward the end" toward-end "$(stored_shape)"

gui_summary
