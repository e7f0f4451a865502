#!/usr/bin/env bash
# Wedgeline in GIMP's GUI, with the image on screen, against GIMP's own
# stroke of the same path.
#
#   bench/gui-bench.sh [--build DIR] [--size "4000 3000"]
#                      [--vertices "1000 3000"] [--repeat N] [--shots DIR]
#                      [--path wave|scribble] [--plugin EXE] [--phases FILE]
#
# Starts the real GIMP (not gimp-console) under Xvfb with tests/gui/gui-lib.sh
# (a temporary profile with Wedgeline and Script-Fu). For every path length
# it makes, N times over, a white RGB image of the size with the wavy open
# stroke of build/bench/wavy_path (laid out for a square of the smaller
# side, every centre-line vertex kept) as its active path, opens a display
# on it (GIMP fits the image into the window), lets the display settle, and
# times in Script-Fu one of
#
#   wedgeline   "plug-in-wedgeline" non-interactively with the defaults
#   gimp        gimp-drawable-edit-stroke-item, line stroke at the start width
#
# followed by gimp-displays-flush, so that the display's redraw is asked for
# inside the time. Each measurement has an image and a display of its own,
# deleted after it; the methods take turns. Prints every time and the median
# of each. --shots DIR keeps a screenshot of the screen after each call.
# --path strokes bench_path's wave or scribble (those of side-by-side.sh)
# instead of the wavy stroke; --plugin measures another Wedgeline executable
# (an older build's, say). --phases FILE keeps GIMP's messages in FILE, with
# the phases of every Wedgeline run (WEDGELINE_PHASE_TIMES=1 is set for it).
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
build=$root/build
size="4000 3000"
lengths="1000 3000"
repeat=3
shots=
shape=
plugin=
phases=
while (($#)); do
  case $1 in
    --build)    build=$2; shift 2 ;;
    --size)     size=$2; shift 2 ;;
    --vertices) lengths=$2; shift 2 ;;
    --repeat)   repeat=$2; shift 2 ;;
    --shots)    shots=$2; mkdir -p "$shots" || exit 2; shots=$(cd "$shots" && pwd); shift 2 ;;
    --path)     shape=$2; shift 2 ;;
    --plugin)   plugin=$2; shift 2 ;;
    --phases)   phases=$2; export WEDGELINE_PHASE_TIMES=1; shift 2 ;;
    *) echo "usage: $0 [--build DIR] [--size \"W H\"] [--vertices LIST] [--repeat N] [--shots DIR]" >&2
       exit 2 ;;
  esac
done
build=$(cd "$build" && pwd) || exit 2
plugin=${plugin:-$build/plugin/wedgeline}
client=$build/tests/gui/script-fu-client
wavy=$build/bench/wavy_path
[[ -x $wavy ]] || { echo "gui-bench: not built: $wavy" >&2; exit 2; }
read -r width height <<< "$size"
side=$((width < height ? width : height))

# A call may take long; the whole run is bounded all the same.
export GUI_TIMEOUT=600
export GUI_TOTAL_TIMEOUT=3600
source "$root/tests/gui/gui-lib.sh"
gui_start "$plugin" "$client"
points=$GUI_TMP/points

settings="10 2 4 0.5 0 0 0 10 1"
line_width=${settings%% *}

gui_send "
  (define (bench-now)
    (let ((t (gettimeofday))) (+ (car t) (/ (cadr t) 1000000.0))))
  (define (bench-seconds thunk)
    (let ((start (bench-now))) (thunk) (gimp-displays-flush) (- (bench-now) start)))
  (gimp-context-set-foreground '(200 30 40))
  (gimp-context-set-antialias TRUE)
  (gimp-context-set-stroke-method STROKE-LINE)
  (gimp-context-set-line-width $line_width)" > /dev/null || gui_fail "cannot set up Script-Fu"

# The path's stroke: the wavy one's control points at once, or bench_path's
# anchors one cubic at a time (see side-by-side.sh).
if [[ -n $shape ]]; then
  gui_send "
    (define side-moveto gimp-vectors-bezier-stroke-new-moveto)
    (define side-cubicto gimp-vectors-bezier-stroke-cubicto)
    (load \"$here/side-anchors.scm\")" > /dev/null || gui_fail "cannot set up Script-Fu"
  add_stroke="(set! side-path bench-path) (set! side-stroke -1) (load \"$points.scm\")"
else
  add_stroke="(load \"$points.scm\")
    (gimp-vectors-stroke-new-from-points bench-path 0 (vector-length bench-points)
                                         bench-points FALSE)"
fi

# One measurement: prints its wall time in seconds.
measure ()
{
  local method=$1 call answer
  case $method in
    gimp) call="(gimp-drawable-edit-stroke-item bench-layer bench-path)" ;;
    *)    call="(plug-in-wedgeline RUN-NONINTERACTIVE bench-image bench-layer $settings)" ;;
  esac
  gui_send "
    (define bench-image (car (gimp-image-new $width $height RGB)))
    (define bench-layer (car (gimp-layer-new bench-image $width $height RGB-IMAGE
                                             \"Background\" 100 LAYER-MODE-NORMAL)))
    (define bench-path (car (gimp-vectors-new bench-image \"Path\")))
    (gimp-image-insert-layer bench-image bench-layer 0 0)
    (gimp-drawable-fill bench-layer FILL-WHITE)
    (gimp-image-insert-vectors bench-image bench-path 0 0)
    $add_stroke
    (gimp-image-set-active-vectors bench-image bench-path)
    (define bench-display (car (gimp-display-new bench-image)))" > /dev/null \
    || gui_fail "cannot make the image"
  # The new window's first drawing is over before the clock starts.
  sleep 2
  gui_send "(gimp-displays-flush)" > /dev/null
  sleep 1
  answer=$(gui_send "(bench-seconds (lambda () $call))") || gui_fail "the call failed: $call"
  if [[ -n $shots ]]; then
    sleep 2
    import -window root "$shots/$vertices-$method-$k.png"
  fi
  gui_send "(gimp-display-delete bench-display)" > /dev/null
  printf '%.2f\n' "$(grep -oE '[0-9.e+-]+' <<< "$answer" | head -n 1)"
}

median ()
{
  sort -g | awk '{ v[NR] = $1 }
                END { printf "%.2f\n", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

echo "GIMP $(gimp --version | grep -oE '[0-9.]+$') under Xvfb, $(grep -m 1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "image ${width}x$height on screen; path laid out for ${side}x$side; settings: $settings; GIMP's stroke: line, width $line_width, antialiased"
echo
fmt="%8s %9s  %-9s %9s  %s\n"
printf "$fmt" vertices polygons method "median s" "each s"
for vertices in $lengths; do
  if [[ -n $shape ]]; then
    "$build/bench/bench_path" "$shape" "$side" "$vertices" > "$points.scm"
    polygons=-
  else
    { printf '(define bench-points #(\n'
      "$wavy" "$side" "$vertices"
      printf '))\n'
    } > "$points.scm"
    read -r _ polygons < <("$wavy" --count "$side" "$vertices")
  fi
  wedgeline_times=() gimp_times=()
  for ((k = 0; k < repeat; k++)); do
    wedgeline_times+=("$(measure wedgeline)")
    gimp_times+=("$(measure gimp)")
  done
  printf "$fmt" "$vertices" "$polygons" wedgeline \
    "$(printf '%s\n' "${wedgeline_times[@]}" | median)" "${wedgeline_times[*]}"
  printf "$fmt" "$vertices" - gimp \
    "$(printf '%s\n' "${gimp_times[@]}" | median)" "${gimp_times[*]}"
done
[[ -z $phases ]] || cp "$GUI_TMP/gimp.log" "$phases"
