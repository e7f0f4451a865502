#!/usr/bin/env bash
# Wedgeline's menu label as GIMP 2.10 shows it under Xvfb, in the language
# this runs in (ctest runs it under in-language): it is LABEL.
#
#   gui_menu_label.sh PLUGIN SCRIPT_FU_CLIENT OUT_DIR LABEL
#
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
source "$here/../gui/gui-lib.sh"
source "$here/../gui/wedgeline-gui.sh"
(($# == 4)) || gui_fail "usage: $0 PLUGIN SCRIPT_FU_CLIENT OUT_DIR LABEL"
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

gui_key "$image_window" slash
search_window=
for _ in $(seq 40); do
  search_window=$(xdotool search --onlyvisible --name '.' | grep -vx "$image_window" | tail -n 1)
  [[ -n $search_window ]] && break
  sleep 0.25
done
[[ -n $search_window ]] || gui_fail "GIMP's action search did not open"
gui_type "$search_window" Wedgeline
gui_screenshot "$search_window" "$out/first-selected.png" || gui_fail "no picture of the search"
gui_key "$search_window" Down
gui_screenshot "$search_window" "$out/second-selected.png" || gui_fail "no picture of the search"
gui_key "$search_window" Escape

# The rows below the search field, as GIMP 2.10's default theme draws them
# here: 39 pixels each from y = 27.
convert "$out/second-selected.png" -crop 150x39+4+27 +repage "$out/first-row.png"
convert "$out/first-selected.png" -crop 150x39+4+66 +repage "$out/second-row.png"
colours=$(convert "$out/first-row.png" -unique-colors -format '%w' info:)
gui_check "the first row shows text" yes "$( ((colours > 4)) && echo yes || echo "$colours colours")"
gui_check "Wedgeline's menu label is drawn as \"$label\"" 0 \
  "$(gui_pixels_differing "$out/first-row.png" "$out/second-row.png")"
gui_summary
