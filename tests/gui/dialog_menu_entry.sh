#!/usr/bin/env bash
# Where the menu entry is: in the image window's Edit menu, right below
# GIMP's own Stroke Selection... and Stroke Path... (the item just before it
# is Stroke Path...), as the menu shows it under Xvfb, read off its picture
# with tesseract.
#
#   dialog_menu_entry.sh 2|3 PLUGIN SCRIPT_FU_CLIENT OUT_DIR
#
# The first argument is the GIMP: 2 for 2.10, 3 for GIMP 3. The picture of
# the open menu is kept as OUT_DIR/edit-menu.png (docs/ has it).
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
gimp=${1:-}
source "$here/either-gimp.sh" "$gimp"
(($# == 4)) || gui_fail "usage: $0 2|3 PLUGIN SCRIPT_FU_CLIENT OUT_DIR"
shift
command -v tesseract > /dev/null || gui_fail "tesseract is not installed (scripts/install-deps test)"
wl_test_start "$@"
out=$WL_OUT

wl_new_image
gui_send "(gimp-display-new $WL_IMAGE)" > /dev/null || gui_fail "no display"
window=$(timeout "$GUI_TIMEOUT" xdotool search --sync --onlyvisible --name ' – GIMP$' | head -n 1)
[[ -n $window ]] || gui_fail "no image window"

# The menu opens in a window of its own: the largest of those that are new.
visible () { xdotool search --onlyvisible --name '' 2> /dev/null; xdotool search --onlyvisible --class '' 2> /dev/null; }
before=$(visible | sort -u)
gui_focus "$window" && xdotool key alt+e
new_menu ()
{
  local id size best= most=0
  for id in $(comm -13 <(echo "$before") <(visible | sort -u)); do
    size=$(xdotool getwindowgeometry "$id" 2> /dev/null | awk '/Geometry/ { split ($2, g, "x"); print g[1] * g[2] }')
    ((${size:-0} > most)) && { most=$size; best=$id; }
  done
  ((most > 10000)) && echo "$best"
}
has_menu () { [[ -n $(new_menu) ]]; }
gui_retry "$GUI_STATE_TIMEOUT" has_menu || gui_fail "the Edit menu did not open"
menu=$(new_menu)
gui_screenshot "$menu" "$out/edit-menu.png" || gui_fail "no picture of the menu"
xdotool key Escape

# The menu's items top to bottom, as text: the entry follows Stroke Path.
convert "$out/edit-menu.png" -resize 300% -colorspace Gray -negate "$out/edit-menu-ocr.png"
tesseract "$out/edit-menu-ocr.png" "$out/edit-menu" > /dev/null 2>&1
items=$(grep -v '^\s*$' "$out/edit-menu.txt" | tr -s ' ')
echo "(the menu read: $(tr '\n' '|' <<< "$items"))"
gui_check "Wedgeline... comes right after Stroke Path..." yes \
  "$(awk '/Stroke Path/ { at = NR } /Wedgeline/ { print (at && NR == at + 1) ? "yes" : "no, at line " NR " (Stroke Path at " at ")"; found = 1 }
          END { if (! found) print "no Wedgeline in the menu" }' <<< "$items")"
gui_summary
