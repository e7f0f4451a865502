#!/usr/bin/env bash
# Wedgeline's menu label as GIMP shows it under Xvfb, in the language this
# runs in (ctest runs it under in-language): it is LABEL.
#
#   gui_menu_label.sh 2|3 PLUGIN SCRIPT_FU_CLIENT OUT_DIR LABEL
#
# The first argument is the GIMP: 2 for 2.10, 3 for GIMP 3.
# GIMP draws the label; what it draws is compared with what it draws for
# LABEL itself. A Script-Fu script registers a twin entry under Edit with
# LABEL for its label and the plug-in's blurb ("Wedgeline"), and GIMP's
# action search (the / key) lists both for "Wedgeline", one row each,
# drawn alike: the rows are the same pixels when the labels are the same
# text. Each row is taken while the other one is the selected one.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# gui-lib.sh runs its tools in C.UTF-8; GIMP gets the language of the run.
language_lc_all=${LC_ALL-}
gimp=${1:-}
if [[ $gimp == 3 ]]; then
  source "$here/../gimp3/gui/gui3-lib.sh"
  source "$here/../gimp3/gui/wedgeline-gui3.sh"
else
  source "$here/../gui/gui-lib.sh"
  source "$here/../gui/wedgeline-gui.sh"
fi
(($# == 5)) || gui_fail "usage: $0 2|3 PLUGIN SCRIPT_FU_CLIENT OUT_DIR LABEL"
shift
label=$4
[[ -z $language_lc_all ]] || export LC_ALL=$language_lc_all

scripts=$(mktemp -d "${TMPDIR:-/tmp}/wedgeline-twin.XXXXXX")
cat > "$scripts/wedgeline-twin.scm" <<SCM
(define (script-fu-wedgeline-twin image drawable) #t)
(script-fu-register "script-fu-wedgeline-twin" "$label" "Wedgeline" "test" "test" "2026" "*"
                    SF-IMAGE "Image" 0 SF-DRAWABLE "Drawable" 0)
(script-fu-menu-register "script-fu-wedgeline-twin" "<Image>/Edit")
SCM
GUI_GIMPRC_EXTRA="(script-fu-path \"\${gimp_data_dir}/scripts:$scripts\")"
wl_test_start "$1" "$2" "$3"
out=$WL_OUT
rm -rf "$scripts"

wl_new_image
gui_send "(gimp-display-new $WL_IMAGE)" > /dev/null || gui_fail "no display"
image_window=$(timeout "$GUI_TIMEOUT" xdotool search --sync --onlyvisible --name ' – GIMP$' | head -n 1)
[[ -n $image_window ]] || gui_fail "no image window"

# The search opens in a window of its own, the one that is new. The key
# goes to the canvas (a click there first: GIMP 3's GTK takes keys only
# then).
before=$(xdotool search --onlyvisible --name '.' | sort)
gui_focus "$image_window" && xdotool mousemove --window "$image_window" 400 400 click 1 \
  && xdotool key slash
search_window=
for _ in $(seq 40); do
  search_window=$(comm -13 <(echo "$before") <(xdotool search --onlyvisible --name '.' | sort) \
                  | tail -n 1)
  [[ -n $search_window ]] && break
  sleep 0.25
done
[[ -n $search_window ]] || gui_fail "GIMP's action search did not open"
gui_type "$search_window" Wedgeline
gui_screenshot "$search_window" "$out/first-selected.png" || gui_fail "no picture of the search"
gui_key "$search_window" Down
gui_screenshot "$search_window" "$out/second-selected.png" || gui_fail "no picture of the search"
gui_key "$search_window" Escape

# The rows below the search field, as each GIMP's default theme draws them
# here: from y = 27, 39 pixels high (2.10), or from y = 34, 37 pixels high
# (GIMP 3); of each, what lies inside the frame a selected row has.
top=27 step=39 left=4
[[ $gimp == 3 ]] && top=34 step=37 left=6
crop="150x$((step - 6))+$left"
convert "$out/second-selected.png" -crop "$crop+$((top + 3))" +repage "$out/first-row.png"
convert "$out/first-selected.png" -crop "$crop+$((top + step + 3))" +repage "$out/second-row.png"
colours=$(convert "$out/first-row.png" -unique-colors -format '%w' info:)
gui_check "the first row shows text" yes "$( ((colours > 4)) && echo yes || echo "$colours colours")"
gui_check "Wedgeline's menu label is drawn as \"$label\"" 0 \
  "$(gui_pixels_differing "$out/first-row.png" "$out/second-row.png")"
gui_summary
