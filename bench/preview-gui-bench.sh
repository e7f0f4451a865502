#!/usr/bin/env bash
# The dialog preview's redraw in GIMP 2.10 under Xvfb: how long after a
# change of the start width the preview shows the new stroke.
#
#   bench/preview-gui-bench.sh [--build DIR] [--vertices N] [--edits N]
#
# Starts the real GIMP with tests/gui/gui-lib.sh, makes a white 4000 x 3000
# image whose active path is the wave of build/bench/wavy_path (N vertices,
# default 3,000, laid out for 3000 x 3000), opens the dialog, and types a
# new start width N times (default 10) at the first zoom (the whole image),
# then again at 1:1 (the preview zoomed in with Ctrl and the wheel), and
# types one N times without leaving the field (timed from the last key). The
# plug-in, run with WEDGELINE_PREVIEW_TIMES, says on stderr how long after
# each change it drew the stroke; this prints those times and their median.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
build=$root/build
vertices=3000
edits=10
while (($#)); do
  case $1 in
    --build)    build=$2; shift 2 ;;
    --vertices) vertices=$2; shift 2 ;;
    --edits)    edits=$2; shift 2 ;;
    *) echo "usage: $0 [--build DIR] [--vertices N] [--edits N]" >&2; exit 2 ;;
  esac
done
build=$(cd "$build" && pwd) || exit 2
wavy=$build/bench/wavy_path
[[ -x $wavy ]] || { echo "preview-gui-bench: not built: $wavy" >&2; exit 2; }

export WEDGELINE_PREVIEW_TIMES=1
export GUI_TOTAL_TIMEOUT=900
source "$root/tests/gui/gui-lib.sh"
source "$root/tests/gui/wedgeline-gui.sh"
wl_test_start "$build/plugin/wedgeline" "$build/tests/gui/script-fu-client" "$GUI_TMP/out" \
  > /dev/null
out=$WL_OUT

{ printf '(define bench-points #(\n'; "$wavy" 3000 "$vertices"; printf '))\n'; } \
  > "$GUI_TMP/points.scm"
ids=$(gui_send "
  (let* ((image (car (gimp-image-new 4000 3000 RGB)))
         (layer (car (gimp-layer-new image 4000 3000 RGB-IMAGE \"Background\"
                                     100 LAYER-MODE-NORMAL)))
         (path  (car (gimp-vectors-new image \"Path\"))))
    (gimp-image-insert-layer image layer 0 0)
    (gimp-drawable-fill layer FILL-WHITE)
    (gimp-image-insert-vectors image path 0 0)
    (load \"$GUI_TMP/points.scm\")
    (gimp-vectors-stroke-new-from-points path 0 (vector-length bench-points)
                                         bench-points FALSE)
    (gimp-image-set-active-vectors image path)
    (list image layer))") || gui_fail "cannot make the image"
read -r image layer < <(wl_numbers <<< "$ids")
wl_set_stored_block "$WL_DEFAULTS"
wl_open_dialog "$image" "$layer" "$out/run"
sleep 2

# Types EDITS start widths, a second apart; prints the times logged since.
edit_widths ()
{
  local before k
  before=$(grep -c 'wedgeline preview: drawn' "$GUI_TMP/gimp.log")
  for ((k = 0; k < edits; k++)); do
    gui_key "$WL_WINDOW" alt+s ctrl+a "$((k % 2 ? 1 : 2))" "$((k % 10))" Tab
    sleep 1
  done
  grep 'wedgeline preview: drawn' "$GUI_TMP/gimp.log" | tail -n "+$((before + 1))"
}

median ()
{
  sort -g | awk '{ v[NR] = $1 }
                END { printf "%.1f\n", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

report ()
{
  local name=$1 lines=$2 times
  times=$(grep -oE 'drawn [0-9.]+' <<< "$lines" | cut -d' ' -f2)
  echo "$name: zoom $(grep -oE 'zoom [0-9.e-]+' <<< "$lines" | tail -n 1 | cut -d' ' -f2)," \
       "median $(median <<< "$times") ms; each: $(paste -sd ' ' <<< "$times")"
}

echo "GIMP $(gimp --version | grep -oE '[0-9.]+$') under Xvfb, $(grep -m 1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "4000 x 3000, the wave of $vertices vertices, defaults but the start width"
report "first zoom" "$(edit_widths)"

# Typed and not left: from the last key sent to the new drawing logged
# (the pause after the last key, 250 ms, included), polled every 10 ms.
typed_widths ()
{
  local before k sent now
  for ((k = 0; k < edits; k++)); do
    before=$(grep -c 'wedgeline preview: drawn' "$GUI_TMP/gimp.log")
    gui_key "$WL_WINDOW" alt+s ctrl+a && xdotool type --delay 30 "$((k % 2 ? 1 : 2))$((k % 10))"
    sent=$(date +%s%N)
    while (($(grep -c 'wedgeline preview: drawn' "$GUI_TMP/gimp.log") == before)); do
      (($(date +%s%N) - sent < 10000000000)) || break
      sleep 0.01
    done
    now=$(date +%s%N)
    echo "drawn $(( (now - sent) / 1000000 ))"
    gui_key "$WL_WINDOW" Tab
    sleep 1
  done
}
report "typed, the field not left, last key to drawing" "$(typed_widths)"

# Zoomed in as far as the preview goes, 1:1 or beyond.
shot=$GUI_TMP/fit.png
gui_screenshot "$WL_WINDOW" "$shot" || gui_fail "no picture"
geometry=$(convert "$shot" -fill black +opaque white -fill white -opaque white -format '%@' info:)
IFS='x+' read -r aw ah ax ay <<< "$geometry"
gui_focus "$WL_WINDOW"
xdotool mousemove --window "$WL_WINDOW" $((ax + aw / 2)) $((ay + ah / 3)) keydown ctrl \
        click --repeat 12 --delay 100 4 keyup ctrl
sleep 3
report "zoomed in" "$(edit_widths)"
wl_finish_dialog "$WL_WINDOW" "$out/run" Escape
