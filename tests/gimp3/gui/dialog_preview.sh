#!/usr/bin/env bash
# The GIMP 3 dialog's live preview, in the real GIMP 3 under Xvfb: it shows
# the stroke when the dialog opens, follows every edit, and at 1:1 shows the
# pixels that OK then paints (or a run with the same settings), clipped to
# the selection and at the context's opacity; the image stays clean until
# OK; with a 20,000-anchor path Cancel, Escape and OK answer at once while
# the preview is being built; the Preview check box is remembered.
#
# The test images are green, a colour the dialog shows nowhere else: the
# preview is found in a picture of the dialog as the bounds of its green.
# The plug-in's timing log (WEDGELINE_PREVIEW_LOG) says when the newest
# build has been drawn.
#   dialog_preview.sh PLUGIN SCRIPT_FU_CLIENT OUT_DIR
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/gui3-lib.sh"
source "$here/wedgeline-gui3.sh"

export WEDGELINE_PREVIEW_LOG=$3/preview.log
wl_test_start "$@"
out=$WL_OUT
log=$WEDGELINE_PREVIEW_LOG

GREEN="0 255 0"
# The tolerance of "equal": antialiased edge pixels the preview and GIMP's
# scan conversion cover by slightly different shares (cairo's, on the
# preview's own surface, where the view does not start at the image's
# origin). No channel of any pixel may be further apart than this (of 255),
# and at most this many pixels of the picture may differ at all (seen: up
# to 21 levels, on up to 53 pixels).
PEAK_TOLERANCE=24
DIFFERING_TOLERANCE=100

# A green 200x100 image whose one selected path is an S curve across it,
# clean (not dirty) when made. SELECT is a Script-Fu call that selects on
# `image`; LAYER "w h x y" makes the one layer that size, at that offset;
# TYPE "GRAY GRAY-IMAGE" makes a grey image (the base type and the layer's).
# Sets WL_IMAGE and WL_LAYER.
pv_new_image ()
{
  local select=${1:-} ids
  local -a layer=(${2:-200 100 0 0}) type=(${3:-RGB RGB-IMAGE})
  ids=$(gui_send "
    (let* ((image (car (gimp-image-new 200 100 ${type[0]})))
           (layer (car (gimp-layer-new image \"Background\" ${layer[0]} ${layer[1]} ${type[1]}
                                       100 LAYER-MODE-NORMAL)))
           (path  (car (gimp-path-new image \"Path\"))))
      (gimp-image-insert-layer image layer 0 0)
      (gimp-layer-set-offsets layer ${layer[2]} ${layer[3]})
      (gimp-context-push)
      (gimp-context-set-foreground '($GREEN))
      (gimp-drawable-fill layer FILL-FOREGROUND)
      (gimp-context-pop)
      (gimp-image-insert-path image path 0 0)
      (gimp-path-stroke-new-from-points
        path 0 #(20 70 20 70 80 10  120 90 180 30 180 30) FALSE)
      (gimp-image-set-selected-paths image (vector path))
      $select
      (gimp-image-clean-all image)
      (list image layer))") || gui_fail "cannot make a test image"
  read -r WL_IMAGE WL_LAYER < <(wl_numbers <<< "$ids")
}

# Opens the dialog on the image with a fresh log.
pv_open ()
{
  : > "$log"
  wl_open_dialog "$WL_IMAGE" "$WL_LAYER" "$out/run"
}

# True once the newest build requested (after line MARK of the log) has
# been drawn after that line.
pv_drawn_since ()
{
  awk -v mark="$1" '
    $1 == "requested" { newest = $2 }
    NR > mark && $1 == "drawn" && $2 == newest { drawn = NR }
    END { exit ! (newest > 0 && drawn > 0 && drawn > mark) }' "$log"
}

pv_lines () { wc -l < "$log"; }

# The dialog's picture, and the preview cut out of it into PNG; at
# PV_GEOMETRY when that is set (where a grey image's green is not green).
pv_cut ()
{
  local png=$1 geometry
  gui_screenshot "$WL_WINDOW" "$out/dialog.png" || gui_fail "no picture of the dialog"
  geometry=${PV_GEOMETRY:-$(convert "$out/dialog.png" -fill black +opaque "rgb(${GREEN// /,})" \
                              -format '%@' info:)} || gui_fail "no preview in the picture"
  PV_LAST_GEOMETRY=$geometry
  convert "$out/dialog.png" -crop "$geometry" +repage "$png" || gui_fail "cannot cut $png"
}

# Waits for the preview to show the newest build, drawn after line MARK
# (default 0), then cuts it out of the dialog's picture.
pv_picture ()
{
  gui_retry 10 pv_drawn_since "${2:-0}" || { cat "$log" >&2; gui_fail "the preview was not drawn"; }
  pv_cut "$1"
}

# Whether the number A is below B.
pv_below () { awk -v a="$1" -v b="$2" 'BEGIN { exit ! (a < b) }'; }

pv_now () { date +%s.%N; }

pv_since () { awk -v a="$1" -v b="$(pv_now)" 'BEGIN { printf "%.2f\n", b - a }'; }

# "equal" when two pictures agree within the tolerance, else what differs.
pv_compare ()
{
  local peak differing
  peak=$(compare -metric PAE "$1" "$2" null: 2>&1 | sed 's/ .*//')
  # compare would look for the smaller picture in the larger one.
  local sizes
  sizes=$(identify -format '%wx%h ' "$1" "$2")
  read -r -a sizes <<< "$sizes"
  [[ ${sizes[0]} == "${sizes[1]}" ]] || { echo "sizes differ: ${sizes[*]}"; return; }
  differing=$(gui_pixels_differing "$1" "$2")
  peak=$(printf '%.0f' "$peak")
  echo "compared $1 and $2: $differing pixels differ, by up to $((peak / 257))" >&2
  if ((peak <= PEAK_TOLERANCE * 257 && differing <= DIFFERING_TOLERANCE)); then
    echo equal
  else
    echo "$differing pixels differ, by up to $((peak / 257))"
  fi
}

# Pixels of the picture that are not the test image's green.
pv_not_green ()
{
  convert "$1" -fill black -opaque "rgb(${GREEN// /,})" -fill white +opaque black \
    -format '%[fx:round(mean*w*h)]' info:
}

# What a non-interactive run with the nine values paints on a new image.
pv_stroke_picture ()
{
  pv_new_image
  wl_stroke "$WL_IMAGE" "$WL_LAYER" "$1"
  wl_save_png "$WL_IMAGE" "$2"
}

# The preview when the dialog opens, with the defaults, against what OK
# then paints.
pv_new_image
pv_open
pv_picture "$out/opened.png"
opened_geometry=$PV_LAST_GEOMETRY
gui_check "the preview shows a stroke when the dialog opens" yes \
  "$( (($(pv_not_green "$out/opened.png") > 500)) && echo yes || echo no)"
wl_finish_dialog "$WL_WINDOW" "$out/run" "(#t)" alt+o
wl_save_png "$WL_IMAGE" "$out/ok.png"
gui_check "at 1:1 the preview shows what OK paints" equal \
  "$(pv_compare "$out/opened.png" "$out/ok.png")"

# Every edit changes the preview to what a run with the new settings
# paints (the runs made once the dialog is closed: GIMP's Script-Fu server
# takes one call at a time). Each row: what is edited, the text typed into a
# field after its mnemonic or the keys pressed, the nine values afterwards.
edits=(
  "start width|type alt+w 30|30 2 4 0.5 color butt miter 10 yes"
  "exponent|type alt+x 1|30 2 1 0.5 color butt miter 10 yes"
  "cap|keys alt+p Right space|30 2 1 0.5 color round miter 10 yes"
  "end width|type alt+e 12|30 12 1 0.5 color round miter 10 yes"
  "antialiasing|keys alt+a|30 12 1 0.5 color round miter 10 no"
  "fill|keys alt+f Down|30 12 1 0.5 pattern round miter 10 no"
)
pv_new_image
edited_image=$WL_IMAGE
pv_open
pv_picture "$out/before-edit.png"
gui_key "$WL_WINDOW" alt+i
previous=$out/before-edit.png
for row in "${edits[@]}"; do
  IFS='|' read -r what keys values <<< "$row"
  mark=$(pv_lines)
  case $keys in
    type\ *) wl_edit "$WL_WINDOW" ${keys#type } ;;
    keys\ *) gui_key "$WL_WINDOW" ${keys#keys } ;;
  esac
  pv_picture "$out/edited-$what.png" "$mark"
  gui_check "editing the $what changes the preview" yes \
    "$( [[ $(gui_pixels_differing "$previous" "$out/edited-$what.png") != 0 ]] && echo yes || echo no)"
  previous=$out/edited-$what.png
done
wl_finish_dialog "$WL_WINDOW" "$out/run" "(#f)" alt+c
cancelled_image=$edited_image
for row in "${edits[@]}"; do
  IFS='|' read -r what keys values <<< "$row"
  pv_stroke_picture "$values" "$out/stroke-$what.png"
  gui_check "after editing the $what the preview shows what a run paints" equal \
    "$(pv_compare "$out/edited-$what.png" "$out/stroke-$what.png")"
done

# Typing is followed without leaving the field (after a short pause, as
# in GIMP's own filters): the preview shows what a run with the typed width
# paints; text that reads as no number changes nothing.
pv_new_image
pv_open
pv_picture "$out/typing-before.png"
mark=$(pv_lines)
gui_key "$WL_WINDOW" alt+w ctrl+a && gui_type "$WL_WINDOW" 30
gui_check "a width typed, the field not left, is shown" yes \
  "$(gui_retry "$GUI_STATE_TIMEOUT" pv_drawn_since "$mark" && echo yes || echo "no new drawing: $(tail -n 3 "$log")")"
pv_cut "$out/typed.png"
mark=$(pv_lines)
gui_key "$WL_WINDOW" alt+w ctrl+a && gui_type "$WL_WINDOW" x9
sleep 2
gui_check "text that reads as no number builds nothing" 0 \
  "$(awk -v mark="$mark" 'NR > mark && $1 == "requested"' "$log" | wc -l)"
wl_finish_dialog "$WL_WINDOW" "$out/run" "(#f)" alt+c
pv_stroke_picture "30 2 4 0.5 color butt miter 10 yes" "$out/typed-ok.png"
gui_check "the width typed is shown as a run with it paints" equal \
  "$(pv_compare "$out/typed.png" "$out/typed-ok.png")"

# Cancel after all those builds and pictures: the image is as it was, clean,
# with its one path and no channel, nothing selected and nothing painted.
edited_image=$cancelled_image
gui_check "after the previews and Cancel the image is clean and as it was" \
  "0 1 1 0 0" \
  "$(gui_send "(list (car (gimp-image-is-dirty $edited_image))
                     (vector-length (car (gimp-image-get-paths $edited_image)))
                     (vector-length (car (gimp-image-get-selected-paths $edited_image)))
                     (vector-length (car (gimp-image-get-channels $edited_image)))
                     (car (gimp-selection-bounds $edited_image)))" | wl_numbers)"
wl_save_png "$edited_image" "$out/cancelled.png"
gui_check "Cancel after the previews paints nothing" 0 "$(pv_not_green "$out/cancelled.png")"

# A selection clips the stroke and the context's opacity thins it: the
# preview shows the selection's bounds as OK paints them. The selection, a
# rectangle with a band across the stroke taken out, shows its clipping
# within its bounds.
gui_send "(gimp-context-set-opacity 60)" > /dev/null || gui_fail "cannot set the opacity"
pv_new_image "(gimp-image-select-rectangle image CHANNEL-OP-REPLACE 40 10 120 80)
              (gimp-image-select-rectangle image CHANNEL-OP-SUBTRACT 90 0 20 100)"
pv_open
pv_picture "$out/selected.png"
wl_finish_dialog "$WL_WINDOW" "$out/run" "(#t)" alt+o
wl_save_png "$WL_IMAGE" "$out/selected-ok.png"
convert "$out/selected-ok.png" -crop 120x80+40+10 +repage "$out/selected-ok.png"
gui_check "with a selection and opacity 60 the preview shows what OK paints" equal \
  "$(pv_compare "$out/selected.png" "$out/selected-ok.png")"
gui_send "(gimp-context-set-opacity 100)" > /dev/null || gui_fail "cannot set the opacity"

# Other kinds of drawable: a layer with alpha; a grey image, painted the
# colour's grey as GEGL converts it (its preview is cut where a colour
# image's is); an indexed image of two colours, the green and the
# foreground (a square in its corner), painted in those two alone (its
# preview cut where a colour image's is, since its green is not the test's).
# One line: the table's rows are read a line at a time.
indexed="(gimp-image-select-rectangle image CHANNEL-OP-REPLACE 0 0 10 10)"
indexed+=" (gimp-drawable-edit-fill layer FILL-FOREGROUND) (gimp-selection-none image)"
indexed+=" (gimp-image-convert-indexed image CONVERT-DITHER-NONE CONVERT-PALETTE-GENERATE"
indexed+=" 2 FALSE FALSE \"\")"
for kind in "a layer with alpha|RGB RGBA-IMAGE||" "a grey image|GRAY GRAY-IMAGE|$opened_geometry|" \
            "an indexed image|RGB RGB-IMAGE|$opened_geometry|$indexed"; do
  IFS='|' read -r what type PV_GEOMETRY select <<< "$kind"
  pv_new_image "$select" "" "$type"
  pv_open
  pv_picture "$out/kind.png"
  wl_finish_dialog "$WL_WINDOW" "$out/run" "(#t)" alt+o
  wl_save_png "$WL_IMAGE" "$out/kind-ok.png"
  convert "$out/kind-ok.png" -background white -flatten -type TrueColor "$out/kind-ok.png"
  gui_check "on $what the preview shows what OK paints" equal \
    "$(pv_compare "$out/kind.png" "$out/kind-ok.png")"
done
PV_GEOMETRY=

# A layer smaller than the image, away from its origin: the preview shows
# the layer, the stroke where OK paints it on the layer.
pv_new_image "" "150 70 30 20"
pv_open
pv_picture "$out/moved.png"
wl_finish_dialog "$WL_WINDOW" "$out/run" "(#t)" alt+o
wl_save_png "$WL_IMAGE" "$out/moved-ok.png"
convert "$out/moved-ok.png" -crop 150x70+30+20 +repage -background white -flatten "$out/moved-ok.png"
gui_check "on a layer off the image's origin the preview shows what OK paints" equal \
  "$(pv_compare "$out/moved.png" "$out/moved-ok.png")"

# The Preview check box: unticked, the preview shows the image alone, and
# the next dialog opens with it unticked; ticked again, the stroke is back.
pv_new_image
pv_open
pv_picture "$out/on.png"
gui_key "$WL_WINDOW" alt+v
pv_cut "$out/off.png"
gui_check "with Preview unticked the preview shows no stroke" 0 "$(pv_not_green "$out/off.png")"
wl_finish_dialog "$WL_WINDOW" "$out/run" "(#f)" Escape
pv_open
sleep 1
gui_check "the next dialog opens with Preview unticked and builds nothing" 0 \
  "$(grep -c requested "$log")"
mark=$(pv_lines)
gui_key "$WL_WINDOW" alt+v
pv_picture "$out/on-again.png" "$mark"
gui_check "ticked again, the preview shows the stroke" 0 \
  "$(gui_pixels_differing "$out/on.png" "$out/on-again.png")"
wl_finish_dialog "$WL_WINDOW" "$out/run" "(#f)" Escape

# Zoomed in on a round cap at the image's middle (Ctrl and the wheel over
# the preview, as in GIMP's own previews: 1:1, 150, 200, 300, 400 %, then
# 550 and 800 %), the preview keeps that point in its middle and shows the
# cap as OK paints it, magnified: its pixels are those of OK's picture at
# the view, within antialiasing (no more than 3 % of them half the
# contrast off, where GIMP's pixel edges and the preview's finer ones
# differ).
pv_cap_image ()
{
  local ids
  ids=$(gui_send "
    (let* ((image (car (gimp-image-new 200 100 RGB)))
           (layer (car (gimp-layer-new image \"Background\" 200 100 RGB-IMAGE
                                       100 LAYER-MODE-NORMAL)))
           (path  (car (gimp-path-new image \"Path\"))))
      (gimp-image-insert-layer image layer 0 0)
      (gimp-context-push)
      (gimp-context-set-foreground '($GREEN))
      (gimp-drawable-fill layer FILL-FOREGROUND)
      (gimp-context-pop)
      (gimp-image-insert-path image path 0 0)
      (gimp-path-stroke-new-from-points
        path 0 #(100 50 100 50 100 50  190 50 190 50 190 50) FALSE)
      (gimp-image-set-selected-paths image (vector path))
      (gimp-image-clean-all image)
      (list image layer))") || gui_fail "cannot make the cap's image"
  read -r WL_IMAGE WL_LAYER < <(wl_numbers <<< "$ids")
}
wl_set_stored "40 40 1 0.5 color round miter 10 yes"
pv_cap_image
wl_stroke "$WL_IMAGE" "$WL_LAYER" "40 40 1 0.5 color round miter 10 yes"
wl_save_png "$WL_IMAGE" "$out/cap-ok.png"
pv_cap_image
pv_open
pv_picture "$out/cap-fit.png"
IFS='x+' read -r cw ch cx cy <<< "$PV_LAST_GEOMETRY"
PV_GEOMETRY=$PV_LAST_GEOMETRY
for zoom in "4 4" "8 2"; do
  read -r percent clicks <<< "$zoom"
  mark=$(pv_lines)
  gui_focus "$WL_WINDOW"
  xdotool mousemove --window "$WL_WINDOW" $((cx + cw / 2)) $((cy + ch / 2)) keydown ctrl \
          click --repeat "$clicks" --delay 150 4 keyup ctrl
  gui_retry "$GUI_STATE_TIMEOUT" awk -v mark="$mark" -v s="$percent" \
    'NR > mark && $1 == "drawn" && $5 + 0 == s { found = 1 } END { exit ! found }' "$log" \
    || { cat "$log" >&2; gui_fail "the preview did not zoom to ${percent}00 %"; }
  sleep 1
  pv_cut "$out/cap-$percent.png"
  # The view of the last drawing: its corner and the image point in its
  # middle.
  read -r vx vy < <(awk '$1 == "drawn" { x = $9; y = $10 } END { print x, y }' "$log")
  # (Within a pixel: the view's corner is a whole pixel of the image.)
  gui_check "at ${percent}00 % the preview's middle stays on the cap's centre (100, 50)" kept \
    "$(awk -v x="$vx" -v y="$vy" -v w="$cw" -v h="$ch" -v s="$percent" 'BEGIN {
         mx = x + w / 2 / s; my = y + h / 2 / s
         if (mx >= 99 && mx <= 101 && my >= 49 && my <= 51) print "kept"
         else printf "the middle at %.2f %.2f\n", mx, my }')"
  convert "$out/cap-ok.png" -crop "$((cw / percent + 1))x$((ch / percent + 1))+${vx%.*}+${vy%.*}" \
          +repage -filter point -resize "$((percent * 100))%" -crop "${cw}x${ch}+0+0" +repage \
          "$out/cap-ok-$percent.png"
  off=$(compare -metric AE -fuzz 50% "$out/cap-$percent.png" "$out/cap-ok-$percent.png" null: 2>&1)
  gui_check "at ${percent}00 % the preview shows the cap as OK paints it" yes \
    "$(awk -v o="$off" -v n=$((cw * ch)) 'BEGIN { print (o + 0 <= 0.03 * n ? "yes" : o " of " n " pixels off") }')"
done
PV_GEOMETRY=
wl_finish_dialog "$WL_WINDOW" "$out/run" "(#f)" Escape

# A path of 80,000 anchors over a 1000 x 1000 image, 50 rows of 400 small
# loops four times over (imported from an SVG file: Script-Fu runs out of
# memory making the points), with round joins at the finest tolerance, a
# square of 300 pixels selected on it: the preview shows the square at 1:1,
# where the build follows the setting's tolerance, and takes some 1.3 s of
# a core (the polygons filled as they are; one copy of the rows built in
# 0.3 s, too soon for the keys below). Cancel, Escape and OK answer within
# a second while it is being built.
BIG_SETTINGS="16 4 1 0.05 color round round 10 yes"
big_path ()
{
  local svg=$out/zigzag.svg
  awk 'BEGIN {
    printf "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000\" height=\"1000\"><path d=\""
    for (copy = 0; copy < 4; copy++)
      for (row = 0; row < 50; row++)
        for (col = 0; col < 400; col++)
          if (col == 0)
            printf "M20 %d ", 20 + 19 * row
          else
            printf "C%.1f %d %.1f %d %.1f %d ", 2.4 * col + 17.6, 19 * row - 10,
                   2.4 * col + 20, 19 * row + 50, 2.4 * col + 20, 19 * row + 20 + (col % 2) * 8
    print "\"/></svg>" }' > "$svg"
  wl_svg_image 1000 1000 "$svg" \
    "(gimp-image-select-rectangle image CHANNEL-OP-REPLACE 350 350 300 300)"
}

# A short wait, unless the deadline has passed.
pv_until ()
{
  ((SECONDS < $1)) || gui_fail "nothing happened within 10 s after $2"
  sleep 0.02
}

# Opens the dialog on the big path and presses KEY while the first build is
# under way; sets TAKEN to the seconds until WHEN: the run answered (then
# ANSWER) or the dialog's window was gone.
press_while_building ()
{
  local key=$1 when=$2 answer=${3:-} start
  pv_open
  gui_retry 10 grep -q requested "$log" || gui_fail "no build was requested"
  gui_focus "$WL_WINDOW" && gui_click "$WL_WINDOW"
  start=$(pv_now)
  xdotool key "$key"
  local deadline=$((SECONDS + 10))
  case $when in
    answered) until [[ -s $out/run.rc ]]; do pv_until "$deadline" "$key"; done ;;
    gone)     while gui_window_exists "$WL_WINDOW"; do pv_until "$deadline" "$key"; done ;;
  esac
  TAKEN=$(pv_since "$start")
  echo "$key answered in $TAKEN s"
  grep -q built "$log" && gui_fail "the build was over before $key: $(cat "$log")"
  [[ -z $answer || $(cat "$out/run") == "$answer" ]] \
    || gui_fail "the run answered $(cat "$out/run") after $key"
}

wl_set_stored "$BIG_SETTINGS"
big_path
for key in alt+c Escape; do
  press_while_building "$key" answered "(#f)"
  gui_check "80,000 anchors: $key answers within a second while building" yes \
    "$(pv_below "$TAKEN" 1 && echo yes || echo "no: $TAKEN s")"
  gui_check "80,000 anchors: the image is clean after $key" 0 \
    "$(gui_send "(gimp-image-is-dirty $WL_IMAGE)" | wl_numbers)"
done
# OK: the dialog goes at once, and the run strokes as usual.
press_while_building alt+o gone
gui_check "80,000 anchors: OK closes the dialog within a second while building" yes \
  "$(pv_below "$TAKEN" 1 && echo yes || echo "no: $TAKEN s")"
gui_wait_bg "$out/run" 120 || gui_fail "the run did not end after OK"
gui_check "80,000 anchors: OK strokes" "(#t)" "$(cat "$out/run")"
gui_check "no plug-in crashed" 0 "$(grep -ci 'crash' "$GUI_TMP/gimp.log")"
# GIMP checks the mnemonic of every field as the dialog is made.
gui_check "GIMP found a mnemonic for every field, none shared" "" \
  "$(grep -i 'mnemonic' "$GUI_TMP/gimp.log")"

gui_summary
