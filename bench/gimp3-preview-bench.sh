#!/usr/bin/env bash
# The GIMP 3 dialog preview's redraw times, in the real GIMP 3 under Xvfb.
#
#   bench/gimp3-preview-bench.sh [--build DIR] [--edits N]
#
# Run it where GIMP 3 is (in the root of scripts/trixie-root:
# scripts/trixie-root run -- bench/gimp3-preview-bench.sh --build build-trixie);
# DIR must be configured with the tests (for the Script-Fu client).
#
# A white 4000 x 3000 RGB image, and on it, each in a dialog of its own:
#
#   wave/fit   the GIMP benchmarks' wave of 3,000 vertices (wavy_path 3000),
#              the whole image in the preview (300 x 225, 0.075 of 1:1)
#   wave/1:1   the same path with a 300 x 225 rectangle selected on it: the
#              zoom preview shows the selection's bounds, at 1:1, so the
#              build follows the setting's tolerance as OK does
#   long/fit   20,000 anchors, a zigzag folded into 100 rows across the
#              image, round caps and joins (as the host-free benchmark's)
#
# The dialog opens (the first build, and the first reading of the pixels at
# the view), then the start width is typed in N times (default 5). The
# plug-in's timing log (WEDGELINE_PREVIEW_LOG) gives, for every build, the
# milliseconds from the change to the finished outline and to the picture
# on screen, and the milliseconds reading the drawable at the view. The
# table has the first build's and the median of the edits'.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
build=$root/build
edits=5
while (($#)); do
  case $1 in
    --build) build=$2; shift 2 ;;
    --edits) edits=$2; shift 2 ;;
    *) echo "usage: $0 [--build DIR] [--edits N]" >&2; exit 2 ;;
  esac
done
build=$(cd "$build" && pwd) || exit 2
plugin=$build/gimp3/wedgeline
client=$build/tests/gimp3/gui/script-fu-client
wavy=$build/bench/wavy_path
for exe in "$plugin" "$client" "$wavy"; do
  [[ -x $exe ]] || { echo "gimp3-preview-bench: not built: $exe" >&2; exit 2; }
done

source "$root/tests/gimp3/gui/gui3-lib.sh"
source "$root/tests/gimp3/gui/wedgeline-gui3.sh"

GUI_KEEP_TMP=${GUI_KEEP_TMP:-}
work=$(mktemp -d "${TMPDIR:-/tmp}/wedgeline-preview-bench3.XXXXXX")
export WEDGELINE_PREVIEW_LOG=$work/preview.log
WL_OUT=$work
gui_start "$plugin" "$client"

# The paths as SVG files: one polyline each (every anchor's handles on it).
"$wavy" 3000 3000 | awk '
  BEGIN { printf "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4000\" height=\"3000\"><path d=\"" }
  { printf "%s%s %s ", NR == 1 ? "M" : "L", $3, $4 }
  END { print "\"/></svg>" }' > "$work/wave.svg"
awk 'BEGIN {
  printf "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4000\" height=\"3000\"><path d=\""
  for (k = 0; k < 20000; k++) {
    row = int (k / 200); col = k % 200; along = row % 2 ? 199 - col : col
    printf "%s%d %d ", k ? "L" : "M", 100 + 19 * along, 15 + 30 * row + (k % 2 ? 8 : -8)
  }
  print "\"/></svg>" }' > "$work/long.svg"

# Waits until the newest build requested has been drawn.
drawn ()
{
  awk '$1 == "requested" { newest = $2 } $1 == "drawn" && $2 == newest { d = 1 }
       END { exit ! (newest > 0 && d) }' "$WEDGELINE_PREVIEW_LOG"
}

median () { sort -n | awk '{ v[NR] = $1 } END { print NR ? v[int ((NR + 1) / 2)] : "-" }'; }

# One case: KEPT the nine settings, then the image, the dialog, the edits.
# Prints a row of the table.
bench_case ()
{
  local name=$1 kept=$2 svg=$3 select=$4 i
  wl_set_stored "$kept"
  wl_svg_image 4000 3000 "$svg" "$select"
  : > "$WEDGELINE_PREVIEW_LOG"
  wl_open_dialog "$WL_IMAGE" "$WL_LAYER" "$work/run"
  gui_retry 120 drawn || gui_fail "$name: the first preview was not drawn"
  local width
  read -r -a width <<< "$kept"
  for ((i = 1; i <= edits; i++)); do
    wl_edit "$WL_WINDOW" alt+w "$(awk -v w="${width[0]}" -v i="$i" 'BEGIN { print w + i / 2 }')"
    gui_retry 120 drawn || gui_fail "$name: edit $i was not drawn"
  done
  wl_finish_dialog "$WL_WINDOW" "$work/run" "(#f)" Escape
  local logged=$work/${name//[^a-z0-9]/-}.log
  cp "$WEDGELINE_PREVIEW_LOG" "$logged"
  # "drawn G read_ms draw_ms scale w h total_ms" for the build G's first
  # picture; "built G ms".
  awk -v name="$name" '
    $1 == "built" { built[$2] = $3 }
    $1 == "drawn" && ! ($2 in total) && NF >= 8 { total[$2] = $8; read[$2] = $3; draw[$2] = $4; scale = $5 }
    END {
      printf "%-9s %6.3f %9.0f %9.0f %8.1f", name, scale, built[1], total[1], read[1]
      for (g in built) if (g > 1) print built[g] > "/dev/stderr"
    }' "$logged" 2> "$work/built"
  awk '$1 == "drawn" && $2 > 1 && ! seen[$2]++ && NF >= 8 { print $8 }' "$logged" > "$work/total"
  printf ' %9s %9s\n' "$(median < "$work/built")" "$(median < "$work/total")"
}

printf '%-9s %6s %9s %9s %8s %9s %9s\n' case scale "open:bld" "open:drw" "read" "edit:bld" "edit:drw"
bench_case wave/fit "10 2 4 0.5 color butt miter 10 yes" "$work/wave.svg" ""
bench_case wave/1:1 "10 2 4 0.5 color butt miter 10 yes" "$work/wave.svg" \
  "(gimp-image-select-rectangle image CHANNEL-OP-REPLACE 1850 650 300 225)"
bench_case long/fit "10 2 4 0.5 color round round 10 yes" "$work/long.svg" ""
echo "milliseconds: the outline built (bld) and the picture drawn (drw) after the change;"
echo "read: the drawable read at the view the first time; edits: the median of $edits"
[[ -n $GUI_KEEP_TMP ]] || rm -rf "$work"
