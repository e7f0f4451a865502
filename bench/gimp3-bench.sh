#!/usr/bin/env bash
# Wedgeline in headless GIMP 3 against GIMP 3's own stroke of the same path.
#
#   bench/gimp3-bench.sh [--build DIR] [--sizes "1000 4000"]
#                        [--vertices "100 1000 3000"]
#
# Run it where GIMP 3 is (Debian 13, or the root of scripts/trixie-root:
# scripts/trixie-root run -- bench/gimp3-bench.sh --build build-trixie).
#
# The same measurements as gimp-bench.sh makes in GIMP 2.10: for every image
# size (square, RGB, white) and path length (the wavy open stroke of
# DIR/bench/wavy_path, whose centre line keeps every vertex), each in a GIMP
# of its own (gimp-console-3.0 with a temporary GIMP3_DIRECTORY that sees
# only Wedgeline, Script-Fu and the PNG plug-in):
#
#   wedgeline   "plug-in-wedgeline" non-interactively with the defaults
#   gimp        gimp-drawable-edit-stroke-item, line stroke at the start width
#   empty       "plug-in-wedgeline" on a path without strokes (once a size):
#               the memory baseline
#
# and prints a table: the wall time of the call (taken in Script-Fu around
# it) and GIMP's peak memory during the call. The batch sets up the image,
# says so in a file and waits; the high-water mark of the gimp-console
# process is then set back to its present size (/proc/PID/clear_refs), and
# the batch makes the call, times it, says so and waits again while GIMP's
# peak is read.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
build=$root/build
sizes="1000 4000"
lengths="100 1000 3000"
while (($#)); do
  case $1 in
    --build)    build=$2; shift 2 ;;
    --sizes)    sizes=$2; shift 2 ;;
    --vertices) lengths=$2; shift 2 ;;
    *) echo "usage: $0 [--build DIR] [--sizes LIST] [--vertices LIST]" >&2; exit 2 ;;
  esac
done
build=$(cd "$build" && pwd) || exit 2
plugin=$build/gimp3/wedgeline
wavy=$build/bench/wavy_path
for exe in "$plugin" "$wavy"; do
  [[ -x $exe ]] || { echo "gimp3-bench: not built: $exe" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/wedgeline-bench3.XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'exit 1' INT TERM HUP

gimp_libdir=$(pkg-config --variable=gimplibdir gimp-3.0)
version=$(gimp-console-3.0 --version | sed -n 's/.*version \([0-9.]*\).*/\1/p')
line_width=10
# A call may take minutes on the largest image.
call_timeout=1800

# A "kB" line of /proc/PID/status: VmHWM, VmRSS.
status_kb () { awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/status"; }

# Waits until FILE is there and written, or GIMP (PID) has gone or taken
# too long; false then.
wait_for ()
{
  local file=$1 pid=$2 deadline=$((SECONDS + call_timeout))
  until [[ -e $file && ( $file == */ready || -s $file ) ]]; do
    kill -0 "$pid" 2> /dev/null && ((SECONDS < deadline)) || return 1
    sleep 0.05
  done
}

fail ()
{
  kill -KILL "$pid" 2> /dev/null
  cat "$run/gimp.log" >&2
  echo "gimp3-bench: $1" >&2
  exit 1
}

# One measurement in a GIMP of its own: sets m_wall (seconds) and m_peak
# (GIMP's peak during the call, kB).
measure ()
{
  local size=$1 vertices=$2 method=$3 call stroke=
  run=$work/$size-$vertices-$method
  export GIMP3_DIRECTORY=$run/gimp
  mkdir -p "$GIMP3_DIRECTORY/plug-ins/wedgeline" "$run/system-plug-ins"
  cp "$plugin" "$GIMP3_DIRECTORY/plug-ins/wedgeline/wedgeline"
  [[ ! -f $(dirname "$plugin")/wedgeline-dialog.so ]] || cp "$(dirname "$plugin")/wedgeline-dialog.so" "$GIMP3_DIRECTORY/plug-ins/wedgeline/"
  ln -s "$gimp_libdir/plug-ins/script-fu" "$run/system-plug-ins/script-fu"
  printf '(plug-in-path "%s:%s")\n(config-version "%s")\n' \
    "$GIMP3_DIRECTORY/plug-ins" "$run/system-plug-ins" "$version" > "$GIMP3_DIRECTORY/gimprc"
  if [[ $method != empty ]]; then
    { printf '(define bench-points #(\n'; "$wavy" "$size" "$vertices"; printf '))\n'; } \
      > "$run/points.scm"
    stroke="(load \"$run/points.scm\")
      (gimp-path-stroke-new-from-points bench-path 0 bench-points FALSE)"
  fi
  case $method in
    gimp) call="(gimp-drawable-edit-stroke-item bench-layer bench-path)" ;;
    *)    call="(plug-in-wedgeline #:run-mode RUN-NONINTERACTIVE #:image bench-image
                                   #:drawables (vector bench-layer))" ;;
  esac
  cat > "$run/bench.scm" <<EOF
(define bench-image (car (gimp-image-new $size $size RGB)))
(define bench-layer (car (gimp-layer-new bench-image "Background" $size $size RGB-IMAGE
                                         100 LAYER-MODE-NORMAL)))
(gimp-image-insert-layer bench-image bench-layer 0 0)
(gimp-drawable-fill bench-layer FILL-WHITE)
(define bench-path (car (gimp-path-new bench-image "Path")))
(gimp-image-insert-path bench-image bench-path 0 0)
$stroke
(gimp-image-set-selected-paths bench-image (vector bench-path))
(gimp-context-set-foreground '(200 30 40))
(gimp-context-set-antialias TRUE)
(gimp-context-set-stroke-method STROKE-LINE)
(gimp-context-set-line-width $line_width)
(define (bench-now) (let ((t (gettimeofday))) (+ (car t) (/ (cadr t) 1000000.0))))
(define (bench-say file text)
  (let ((p (open-output-file file))) (display text p) (newline p) (close-output-port p)))
(bench-say "$run/ready" "")
(define (bench-wait file)
  (let wait ((n 0))
    (if (and (< n 100000000) (not (open-input-file file))) (wait (+ n 1)))))
(bench-wait "$run/go")
(define bench-start (bench-now))
$call
(bench-say "$run/seconds" (- (bench-now) bench-start))
(bench-wait "$run/peak-read")
EOF
  gimp-console-3.0 -i -d -f --quit --batch-interpreter=plug-in-script-fu-eval \
    -b "(load \"$run/bench.scm\")" > "$run/gimp.log" 2>&1 &
  pid=$!
  wait_for "$run/ready" "$pid" || fail "no set-up"
  echo 5 > "/proc/$pid/clear_refs" || { echo "gimp3-bench: cannot reset VmHWM" >&2; exit 1; }
  : > "$run/go"
  wait_for "$run/seconds" "$pid" || fail "the call did not end"
  m_peak=$(status_kb "$pid" VmHWM)
  m_wall=$(cat "$run/seconds")
  : > "$run/peak-read"
  wait "$pid"
}

echo "GIMP $version, $(grep -m 1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "settings: the defaults; GIMP's stroke: line, width $line_width, antialiased"
echo
fmt="%-9s %8s  %-9s %8s %9s %9s %9s\n"
printf "$fmt" image vertices method polygons "wall s" "peak MB" "+empty MB"
ratios=()
row ()
{
  printf "$fmt" "${1}x$1" "$2" "$3" "$4" "$(printf %.2f "$m_wall")" \
    "$(awk -v k="$m_peak" 'BEGIN { printf "%.0f", k / 1024 }')" \
    "$(awk -v k="$m_peak" -v b="$base_peak" 'BEGIN { printf "%+.0f", (k - b) / 1024 }')"
}
for size in $sizes; do
  measure "$size" 0 empty
  base_peak=$m_peak
  row "$size" 0 empty 0
  for vertices in $lengths; do
    read -r centre polygons < <("$wavy" --count "$size" "$vertices")
    ((centre == vertices)) \
      || echo "note: the centre line keeps $centre of $vertices vertices" >&2
    measure "$size" "$vertices" wedgeline
    plugin_wall=$m_wall
    row "$size" "$vertices" wedgeline "$polygons"
    measure "$size" "$vertices" gimp
    row "$size" "$vertices" gimp -
    ratios+=("$(printf "%-9s %8s  %8.2f" "${size}x$size" "$vertices" \
                  "$(awk -v p="$plugin_wall" -v g="$m_wall" 'BEGIN { print p / g }')")")
  done
done
echo
echo "peak MB: GIMP's VmHWM during the call, set back to its size at the call's"
echo "start; +empty MB: over the call on the empty path."
echo
echo "wall time of the plug-in over GIMP's own stroke:"
printf '%s\n' "${ratios[@]}"
