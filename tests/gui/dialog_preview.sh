#!/usr/bin/env bash
# The dialog's preview, in the real GIMP under Xvfb: it shows the stroke as
# the dialog opens and follows the fields; at 1:1 its pixels are those OK
# then paints; the image stays as it was until OK (not dirty, so no undo
# step, the same channels, paths and selection); its "Preview" check box is
# remembered between runs; and with a 20 000-anchor path Cancel answers at
# once while the preview is being built.
#   dialog_preview.sh PLUGIN SCRIPT_FU_CLIENT OUT_DIR
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/gui-lib.sh"
source "$here/wedgeline-gui.sh"

# Every drawing of a new build is logged on GIMP's console (gimp.log).
export WEDGELINE_PREVIEW_TIMES=1
wl_test_start "$@"
out=$WL_OUT

# The layer's colour, which nothing else in the dialog has: the preview's
# area is where the screenshot shows it.
ground="20 120 220"

# wl_new_image, the layer filled with the ground colour and the image clean.
# With EXTRA, Script-Fu run on `image` before it is cleaned.
new_ground_image ()
{
  wl_new_image
  gui_send "(let* ((image $WL_IMAGE) (layer $WL_LAYER))
              (gimp-context-push)
              (gimp-context-set-background '($ground))
              (gimp-drawable-fill layer FILL-BACKGROUND)
              (gimp-context-pop)
              ${1:-}
              (gimp-image-clean-all image))" > /dev/null || gui_fail "cannot fill the image"
}

# The preview's area in a screenshot, as ImageMagick's geometry WxH+X+Y:
# the bounds of the ground colour.
area_of ()
{
  convert "$1" -fill black +opaque "rgb(${ground// /,})" -fill white \
          -opaque "rgb(${ground// /,})" -format '%@' info:
}

# The dialog's picture and its preview cropped out of it, as PNG-BASE.png
# and PNG-BASE-area.png; the area is the one AREA names (else found anew).
shoot ()
{
  local base=$1 area=${2:-}
  gui_screenshot "$WL_WINDOW" "$base.png" || gui_fail "no picture"
  [[ -n $area ]] || area=$(area_of "$base.png")
  convert "$base.png" -crop "$area" +repage "$base-area.png"
}

# How many pixels of the picture are exactly the foreground colour.
stroke_pixels ()
{
  convert "$1" -fill black +opaque "rgb(${WL_FOREGROUND// /,})" -fill white \
          -opaque "rgb(${WL_FOREGROUND// /,})" -format '%[fx:round(mean*w*h)]' info:
}

# ---------------------------------------------------------------------------
# Shown as the dialog opens, and after every change of a field.

new_ground_image
wl_set_stored_block "$WL_DEFAULTS"
wl_open_dialog "$WL_IMAGE" "$WL_LAYER" "$out/run"
shoot "$out/opened"
area=$(area_of "$out/opened.png")
gui_check "the preview is the image at 1:1 (200 x 100)" 200x100 "${area%%+*}"
painted=$(stroke_pixels "$out/opened-area.png")
gui_check "the preview shows the stroke as the dialog opens" yes \
  "$( ((painted > 500)) && echo yes || echo "$painted pixels of the stroke's colour")"

previous=$out/opened-area.png
changed ()
{
  local name=$1; shift
  gui_key "$WL_WINDOW" "$@" || gui_fail "cannot send $*"
  shoot "$out/$name" "$area"
  local differing
  differing=$(gui_pixels_differing "$previous" "$out/$name-area.png")
  gui_check "the preview follows the $name" yes \
    "$( [[ $differing != 0 && $differing != size ]] && echo yes || echo "$differing pixels differ")"
  previous=$out/$name-area.png
}
changed "start width" alt+s ctrl+a 3 0 Tab
changed "exponent" alt+x ctrl+a 0 period 5 Tab
# Typing is followed without leaving the field, after a short pause (as in
# GIMP's own filters); text that reads as no number changes nothing.
drawings () { grep -c 'wedgeline preview: drawn' "$GUI_TMP/gimp.log"; }
more_drawings () { (($(drawings) > $1)); }
before=$(drawings)
gui_key "$WL_WINDOW" alt+e ctrl+a && gui_type "$WL_WINDOW" 14
gui_check "a width typed, the field not left, is shown" yes \
  "$(gui_retry "$GUI_STATE_TIMEOUT" more_drawings "$before" && echo yes || echo no)"
shoot "$out/typed" "$area"
gui_check "the preview follows the typed end width" yes \
  "$( [[ $(gui_pixels_differing "$previous" "$out/typed-area.png") != 0 ]] && echo yes || echo no)"
previous=$out/typed-area.png
before=$(drawings)
gui_key "$WL_WINDOW" ctrl+a && gui_type "$WL_WINDOW" x9
sleep 2
gui_check "text that reads as no number draws nothing new" "$before" "$(drawings)"
gui_key "$WL_WINDOW" ctrl+a && gui_type "$WL_WINDOW" 14 && gui_key "$WL_WINDOW" Tab
gui_key "$WL_WINDOW" alt+l
changed "cap" alt+j shift+Tab space
wl_finish_dialog "$WL_WINDOW" "$out/run" Escape

# ---------------------------------------------------------------------------
# At 1:1, the preview's pixels are those OK paints. Both draw the same union
# by cairo's scan conversion and mix in linear light; but GIMP's scan
# conversion of the path and the preview's of the same outline can differ by
# one of cairo's 15 sub-rows on a few pixels of a nearly level edge (up to
# 18 levels, measured). So: no pixel differs by more than 10 %, and at most
# one in a hundred of the pixels OK paints by more than 1 %. Three cases: the
# defaults; round caps at 24 to 6 px; hard edges and square caps, clipped to
# an antialiased ellipse across the stroke's middle (the selection reaching
# the image's corners too, so that the preview still shows the whole image
# at 1:1), at a context opacity of 50 %, which OK does not use.
equal_at_one_to_one ()
{
  local name=$1 settings=$2 extra=${3:-} opacity=${4:-100}
  new_ground_image "$extra"
  gui_send "(gimp-context-set-opacity $opacity)" > /dev/null
  wl_set_stored_block "$settings"
  wl_open_dialog "$WL_IMAGE" "$WL_LAYER" "$out/run"
  shoot "$out/$name-preview" "$area"
  wl_finish_dialog "$WL_WINDOW" "$out/run" alt+o
  gui_send "(gimp-context-set-opacity 100)" > /dev/null
  wl_save_png "$WL_IMAGE" "$WL_LAYER" "$out/$name-painted.png"
  local painted_pixels off_by_1 off_by_10
  painted_pixels=$(gui_pixels_differing "$out/$name-painted.png" "$out/ground.png")
  gui_check "$name: OK paints" yes "$( ((painted_pixels > 100)) && echo yes || echo "$painted_pixels")"
  off_by_10=$(compare -metric AE -fuzz 10% "$out/$name-preview-area.png" "$out/$name-painted.png" null: 2>&1)
  off_by_1=$(compare -metric AE -fuzz 1% "$out/$name-preview-area.png" "$out/$name-painted.png" null: 2>&1)
  gui_check "$name: at 1:1 no pixel of the preview is 10 % off what OK paints" 0 "$off_by_10"
  gui_check "$name: at 1:1 at most 1 % of the stroke's pixels are 1 % off" yes \
    "$( ((off_by_1 * 100 <= painted_pixels)) && echo yes || echo "$off_by_1 of $painted_pixels")"
}
new_ground_image
wl_save_png "$WL_IMAGE" "$WL_LAYER" "$out/ground.png"
equal_at_one_to_one defaults "$WL_DEFAULTS"
equal_at_one_to_one round "24 6 1.5 0.5 0 1 1 10 1"
equal_at_one_to_one hard-clipped "16 4 2 0.5 0 2 0 10 0" \
  "(gimp-image-select-ellipse image CHANNEL-OP-REPLACE 60.5 30.5 80 40)
   (gimp-image-select-rectangle image CHANNEL-OP-ADD 0 0 1 1)
   (gimp-image-select-rectangle image CHANNEL-OP-ADD 199 99 1 1)" 50

# ---------------------------------------------------------------------------
# The image is left alone until OK: after edits and Escape it is not dirty
# (every undo step would make it so), its channels, paths and selection are
# as they were.
image_state ()
{
  gui_send "(list (car (gimp-image-is-dirty $WL_IMAGE))
                  (car (gimp-image-get-channels $WL_IMAGE))
                  (car (gimp-image-get-vectors $WL_IMAGE))
                  (cdr (gimp-selection-bounds $WL_IMAGE))
                  (car (gimp-image-get-active-vectors $WL_IMAGE)))" | wl_numbers
}
new_ground_image "(gimp-image-select-rectangle image CHANNEL-OP-REPLACE 30 20 120 60)"
before=$(image_state)
wl_open_dialog "$WL_IMAGE" "$WL_LAYER" "$out/run"
gui_key "$WL_WINDOW" alt+s ctrl+a 4 0 Tab alt+x ctrl+a 1 Tab alt+l alt+a
shoot "$out/untouched" "$area"
wl_finish_dialog "$WL_WINDOW" "$out/run" Escape
gui_check "the image is clean after previews and Escape" "$before" "$(image_state)"
wl_save_png "$WL_IMAGE" "$WL_LAYER" "$out/untouched-layer.png"
gui_check "its pixels are untouched" 0 \
  "$(gui_pixels_differing "$out/ground.png" "$out/untouched-layer.png")"

# ---------------------------------------------------------------------------
# The "Preview" check box: off, it shows the drawable alone, and stays off
# in the next run; on again, it shows the stroke again.
new_ground_image
wl_set_stored_block "$WL_DEFAULTS"
wl_open_dialog "$WL_IMAGE" "$WL_LAYER" "$out/run"
gui_key "$WL_WINDOW" alt+v
shoot "$out/off" "$area"
gui_check "Preview off shows no stroke" 0 "$(stroke_pixels "$out/off-area.png")"
wl_finish_dialog "$WL_WINDOW" "$out/run" Escape
wl_open_dialog "$WL_IMAGE" "$WL_LAYER" "$out/run"
shoot "$out/still-off" "$area"
gui_check "Preview off is remembered in the next run" 0 "$(stroke_pixels "$out/still-off-area.png")"
gui_key "$WL_WINDOW" alt+v
shoot "$out/on-again" "$area"
gui_check "Preview on again shows the stroke" 0 \
  "$(gui_pixels_differing "$out/opened-area.png" "$out/on-again-area.png")"
wl_finish_dialog "$WL_WINDOW" "$out/run" Escape

# ---------------------------------------------------------------------------
# 20 000 anchors: a wave with real handles folded into 100 rows across
# 4000 x 3000, round joins, tolerance 0.05. The preview is zoomed in (Ctrl
# and the wheel, as in GIMP's own previews) to where the whole tolerance is
# used, which makes a build of several seconds. Escape while the preview is
# being built (after a change of the start width has started a new build)
# closes the dialog and ends the run within a second.
perl -e '
  print qq(<svg xmlns="http://www.w3.org/2000/svg" width="4000" height="3000">\n<path d=");
  my ($px, $py);
  for my $k (0 .. 19999) {
    my ($row, $col) = (int ($k / 200), $k % 200);
    my $along = $row % 2 ? 199 - $col : $col;
    my ($x, $y) = (100 + 19 * $along, 15 + 30 * $row + ($k % 2 ? 8 : -8));
    if ($k == 0) { printf "M%.2f %.2f ", $x, $y }
    else { my $d = 0.4 * ($x - $px);
           printf "C%.2f %.2f %.2f %.2f %.2f %.2f ", $px + $d, $py, $x - $d, $y, $x, $y }
    ($px, $py) = ($x, $y);
  }
  print qq("/>\n</svg>\n);' > "$GUI_TMP/long.svg"
ids=$(gui_send "
  (let* ((image (car (gimp-image-new 4000 3000 RGB)))
         (layer (car (gimp-layer-new image 4000 3000 RGB-IMAGE \"Background\"
                                     100 LAYER-MODE-NORMAL))))
    (gimp-image-insert-layer image layer 0 0)
    (gimp-context-push)
    (gimp-context-set-background '($ground))
    (gimp-drawable-fill layer FILL-BACKGROUND)
    (gimp-context-pop)
    (gimp-vectors-import-from-file image \"$GUI_TMP/long.svg\" FALSE FALSE)
    (gimp-image-set-active-vectors image (aref (cadr (gimp-image-get-vectors image)) 0))
    (gimp-image-clean-all image)
    (list image layer))") || gui_fail "cannot make the long path's image"
read -r long_image long_layer < <(wl_numbers <<< "$ids")
wl_set_stored_block "10 2 4 0.05 0 1 1 10 1"
# Zoomed in, a new start width typed, then KEY (Escape, or Cancel's
# mnemonic) while the preview is being built: the dialog goes and the run
# ends within a second.
ends_at_once ()
{
  local name=$1 key=$2 start took
  wl_open_dialog "$long_image" "$long_layer" "$out/run"
  shoot "$out/long-fit"
  IFS='x+' read -r aw ah ax ay <<< "$(area_of "$out/long-fit.png")"
  gui_focus "$WL_WINDOW"
  xdotool mousemove --window "$WL_WINDOW" $((ax + aw / 2)) $((ay + ah / 2)) keydown ctrl \
          click --repeat 12 --delay 100 4 keyup ctrl
  sleep 1
  gui_key "$WL_WINDOW" alt+s ctrl+a 1 2 Tab
  sleep 0.5
  start=$(date +%s.%N)
  gui_key "$WL_WINDOW" "$key"
  while gui_window_exists "$WL_WINDOW" || [[ ! -s $out/run.rc ]]; do
    (($(date +%s) - ${start%.*} < 30)) || break
    sleep 0.02
  done
  took=$(perl -e 'printf "%.2f", $ARGV[1] - $ARGV[0]' "$start" "$(date +%s.%N)")
  gui_check "$name while building a 20 000-anchor preview answers within a second" yes \
    "$(perl -e 'print $ARGV[0] < 1.0 ? "yes" : "took $ARGV[0] s"' "$took")"
  echo "($name to the run's end: $took s)"
  gui_check "$name: the run ends with success" "(#t)" "$(cat "$out/run")"
  gui_check "$name: the image is clean" 0 "$(gui_send "(gimp-image-is-dirty $long_image)" | wl_numbers)"
}
ends_at_once Escape Escape
ends_at_once Cancel alt+c

gui_summary
