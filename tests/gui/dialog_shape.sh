#!/usr/bin/env bash
# The taper shape in the dialog, in the real GIMP under Xvfb: "Both ends"
# relabels the start width "Middle width" (its mnemonic then reaches the
# field), the preview follows the choice, OK keeps the shape in a block of
# its own beside the 64-byte one (which keeps its form), for either
# procedure, Cancel keeps nothing, and Reset brings the shape back.
#   dialog_shape.sh PLUGIN SCRIPT_FU_CLIENT OUT_DIR
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/gui-lib.sh"
source "$here/wedgeline-gui.sh"

wl_test_start "$@"
out=$WL_OUT

# The shape's block as an integer, or "none".
stored_shape ()
{
  local answer
  answer=$(gui_send '(gimp-procedural-db-get-data "plug-in-wedgeline-taper-shape")' 2> /dev/null) \
    || { echo none; return; }
  wl_numbers <<< "$answer" | perl -ne '
    my ($size, @b) = split;
    if ($size != 4 || @b != 4) { print "block of $size bytes\n"; exit }
    print unpack ("l", pack "C*", @b), "\n"'
}

set_stored_shape ()
{
  gui_send "(gimp-procedural-db-set-data \"plug-in-wedgeline-taper-shape\" 4 #($1 0 0 0))" \
    > /dev/null || gui_fail "cannot store a shape block"
}

# The preview's area, where the screenshot shows the layer's colour, and the
# dialog's picture with it cropped out, as BASE.png and BASE-area.png.
ground="20 120 220"
ground_image ()
{
  wl_new_image
  gui_send "(let* ((image $WL_IMAGE) (layer $WL_LAYER))
              (gimp-context-push)
              (gimp-context-set-background '($ground))
              (gimp-drawable-fill layer FILL-BACKGROUND)
              (gimp-context-pop))" > /dev/null || gui_fail "cannot fill the image"
}
area_of ()
{
  convert "$1" -fill black +opaque "rgb(${ground// /,})" -fill white \
          -opaque "rgb(${ground// /,})" -format '%@' info:
}
shoot ()
{
  gui_screenshot "$WL_WINDOW" "$1.png" || gui_fail "no picture"
  convert "$1.png" -crop "$area" +repage "$1-area.png"
}

# Nothing stored: the dialog opens toward the end, "Start width" (the
# pictures compared are taken with the focus put in that field by its
# mnemonic).
ground_image
wl_open_dialog "$WL_IMAGE" "$WL_LAYER" "$out/run"
gui_key "$WL_WINDOW" alt+s
gui_screenshot "$WL_WINDOW" "$out/toward-end.png" || gui_fail "no picture"
area=$(area_of "$out/toward-end.png")
convert "$out/toward-end.png" -crop "$area" +repage "$out/toward-end-area.png"

# Both ends: the label and the preview change. The start width's label is
# "Mi_ddle width: " now: Alt+D takes the focus back to the field, where it
# was as the dialog opened. The picture is the one of a dialog that opens
# with both ends stored (checked below).
gui_key "$WL_WINDOW" alt+b alt+d
shoot "$out/both-ends"
gui_check "Both ends changes the preview" yes \
  "$(d=$(gui_pixels_differing "$out/toward-end-area.png" "$out/both-ends-area.png");
     [[ $d != 0 && $d != size ]] && echo yes || echo "$d pixels differ")"
# And back, "_Start width: " again: the picture of before.
gui_key "$WL_WINDOW" alt+w alt+s
shoot "$out/toward-end-again"
gui_check "Toward the end shows the dialog of before again" 0 \
  "$(gui_pixels_differing "$out/toward-end.png" "$out/toward-end-again.png")"
# Cancel keeps nothing.
wl_finish_dialog "$WL_WINDOW" "$out/run" Escape
gui_check "Cancel stores no shape" none "$(stored_shape)"

# OK with both ends keeps the shape beside the 64-byte block, which keeps
# its form; the width typed under "Middle width" is the start width.
ground_image
wl_open_dialog "$WL_IMAGE" "$WL_LAYER" "$out/run"
gui_key "$WL_WINDOW" alt+b
wl_edit "$WL_WINDOW" alt+d 24
wl_finish_dialog "$WL_WINDOW" "$out/run" alt+o
gui_check "OK stores the shape, both ends" 1 "$(stored_shape)"
gui_check "the 64-byte block as before, the middle width its start width" \
  "24 2 4 0.5 0 0 0 10 1" "$(wl_stored_block)"

# It opens so: "Middle width" and the preview of both ends, as chosen.
ground_image
wl_open_dialog "$WL_IMAGE" "$WL_LAYER" "$out/run"
wl_edit "$WL_WINDOW" alt+d 10
gui_key "$WL_WINDOW" alt+d
shoot "$out/opened-both-ends"
gui_check "a dialog opened with both ends shows what choosing it showed" 0 \
  "$(gui_pixels_differing "$out/both-ends.png" "$out/opened-both-ends.png")"
# Reset brings the taper toward the end back, and with it "Start width".
gui_key "$WL_WINDOW" alt+r alt+s
shoot "$out/reset"
gui_check "Reset shows the taper toward the end" 0 \
  "$(gui_pixels_differing "$out/toward-end.png" "$out/reset.png")"
wl_finish_dialog "$WL_WINDOW" "$out/run" alt+o
gui_check "Reset then OK stores the shape toward the end" 0 "$(stored_shape)"

# The shaped procedure's interactive run opens the same dialog and keeps
# the shape in the same block; a last-values run of either procedure then
# strokes thin at both ends (the first procedure non-interactively never).
set_stored_shape 1
wl_new_image
WL_PROC=plug-in-wedgeline-shaped
gui_send_bg "$out/run" "($WL_PROC RUN-INTERACTIVE $WL_IMAGE $WL_LAYER 0 0 0 0 0 0 0 0 0 0)"
WL_WINDOW=$(gui_wait_window Wedgeline) || gui_fail "the shaped procedure's dialog did not open"
shoot "$out/shaped-opened"
gui_key "$WL_WINDOW" alt+w alt+b
wl_finish_dialog "$WL_WINDOW" "$out/run" alt+o
WL_PROC=plug-in-wedgeline
gui_check "the shaped procedure's OK stores the shape too" 1 "$(stored_shape)"
# Five pixels in from the start, below the centre line: the default start
# width reaches 3 px off the line; thin at both ends it does not.
thin_start ()
{
  local px
  px=$(wl_pixel "$WL_LAYER" 25 53)
  [[ $px == "255 255 255" ]] && echo thin || echo "wide: $px"
}
gui_check "the shaped procedure's run strokes thin at both ends" thin "$(thin_start)"
for proc in plug-in-wedgeline plug-in-wedgeline-shaped; do
  wl_new_image
  args="0 0 0 0 0 0 0 0 0"; [[ $proc == plug-in-wedgeline-shaped ]] && args="$args 0"
  gui_send "($proc RUN-WITH-LAST-VALS $WL_IMAGE $WL_LAYER $args)" > /dev/null \
    || gui_fail "last-values run of $proc failed"
  gui_check "a last-values run of $proc strokes thin at both ends" thin "$(thin_start)"
done
wl_new_image
wl_stroke "$WL_IMAGE" "$WL_LAYER" "10 2 4 0.5 0 0 0 10 1"
gui_check "a non-interactive run of plug-in-wedgeline tapers toward the end" \
  "wide: $WL_FOREGROUND" "$(thin_start)"

gui_summary
