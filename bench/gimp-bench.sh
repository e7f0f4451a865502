#!/usr/bin/env bash
# Wedgeline in headless GIMP against GIMP's own stroke of the same path.
#
#   bench/gimp-bench.sh [--build DIR] [--sizes "1000 4000"]
#                       [--vertices "100 1000 3000"] [--keep DIR]
#
# For every image size (square, RGB, white) and every path length (a wavy
# open stroke from build/bench/wavy_path whose centre line keeps every
# vertex) it measures, each in a GIMP of its own (gimp-console-2.10 with a
# temporary GIMP2_DIRECTORY that sees only Wedgeline and Script-Fu):
#
#   wedgeline   "plug-in-wedgeline" non-interactively with the defaults
#   gimp        gimp-drawable-edit-stroke-item, line stroke at the start width
#   empty       "plug-in-wedgeline" on a path without strokes (once a size):
#               the memory baseline
#
# and prints a table: wall time of the call (taken in Script-Fu around it),
# GIMP's peak memory during the call (VmHWM of the gimp-console process, set
# back with /proc/PID/clear_refs just before the call and read after it: GIMP's
# start alone peaks at some 370 MB and then falls to about 60; one GIMP start
# per measurement, so nothing of one call is in the next), the plug-in
# process's own CPU time (user + system, from /usr/bin/time around the real
# executable; GIMP's query run at start is a record of its own and is left
# out), GIMP's CPU time during the call, and the polygons the stroker hands
# to the selection (counted by wavy_path with the host-free core on the same
# control points). Needs the targets wedgeline, script-fu-client and
# wavy_path of DIR (default build).
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
build=$root/build
sizes="1000 4000"
lengths="100 1000 3000"
keep=
while (($#)); do
  case $1 in
    --build)    build=$2; shift 2 ;;
    --sizes)    sizes=$2; shift 2 ;;
    --vertices) lengths=$2; shift 2 ;;
    --keep)     keep=$2; shift 2 ;;
    *) echo "usage: $0 [--build DIR] [--sizes LIST] [--vertices LIST] [--keep DIR]" >&2
       exit 2 ;;
  esac
done
build=$(cd "$build" && pwd) || exit 2
plugin=$build/plugin/wedgeline
client=$build/tests/gui/script-fu-client
wavy=$build/bench/wavy_path
for exe in "$plugin" "$client" "$wavy"; do
  [[ -x $exe ]] || { echo "gimp-bench: not built: $exe" >&2; exit 2; }
done
[[ -x /usr/bin/time ]] || { echo "gimp-bench: needs GNU time (/usr/bin/time)" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/wedgeline-bench.XXXXXX")
gimp_pid=
cleanup ()
{
  stop_gimp
  if [[ -n $keep ]]; then mkdir -p "$keep" && cp -r "$work"/. "$keep"/; fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

settings="10 2 4 0.5 0 0 0 10 1"
line_width=${settings%% *}
# A call may take minutes on the largest image.
call_timeout=1800

stop_gimp ()
{
  [[ -n $gimp_pid ]] || return 0
  "$client" --timeout 5 "$port" "(gimp-quit 0)" > /dev/null 2>&1
  local i
  for i in $(seq 40); do
    kill -0 "$gimp_pid" 2> /dev/null || break
    sleep 0.25
  done
  if kill -0 "$gimp_pid" 2> /dev/null; then
    kill -TERM "$gimp_pid"; sleep 1
    kill -0 "$gimp_pid" 2> /dev/null && kill -KILL "$gimp_pid"
  fi
  wait "$gimp_pid" 2> /dev/null
  gimp_pid=
}

# GIMP with a private profile in $run, the current measurement's folder:
# Wedgeline behind a wrapper that appends the real executable's times to
# $run/plugin-times, and Script-Fu, whose server takes the requests.
start_gimp ()
{
  local sys=/usr/lib/gimp/2.0/plug-ins dir
  export GIMP2_DIRECTORY=$run/gimp
  mkdir -p "$GIMP2_DIRECTORY/plug-ins/wedgeline" "$run/system-plug-ins" "$run/bin"
  for dir in brushes dynamics fonts gradients mypaint-brushes palettes patterns \
             tool-presets scripts templates themes icons environ interpreters \
             modules filters tmp; do
    mkdir -p "$GIMP2_DIRECTORY/$dir"
  done
  ln -s "$sys/script-fu" "$run/system-plug-ins/script-fu"
  cp "$plugin" "$run/bin/wedgeline"
  [[ ! -f $(dirname "$plugin")/wedgeline-dialog.so ]] || cp "$(dirname "$plugin")/wedgeline-dialog.so" "$run/bin/"
  # GIMP starts a plug-in as "NAME -gimp READ_FD WRITE_FD MODE ...", MODE
  # -query (registration) or -run.
  cat > "$GIMP2_DIRECTORY/plug-ins/wedgeline/wedgeline" <<EOF
#!/bin/sh
exec /usr/bin/time -a -o "$run/plugin-times" -f "\$4 %e %U %S %M" "$run/bin/wedgeline" "\$@"
EOF
  chmod +x "$GIMP2_DIRECTORY/plug-ins/wedgeline/wedgeline"
  printf '(plug-in-path "%s:%s")\n' "$GIMP2_DIRECTORY/plug-ins" "$run/system-plug-ins" \
    > "$GIMP2_DIRECTORY/gimprc"

  port=$("$client" --free-port) || { echo "gimp-bench: no free port" >&2; exit 1; }
  gimp-console-2.10 -i -d -f \
    -b "(plug-in-script-fu-server RUN-NONINTERACTIVE \"127.0.0.1\" $port \"$run/server.log\")" \
    > "$run/gimp.log" 2>&1 &
  gimp_pid=$!
  local deadline=$((SECONDS + 120))
  until "$client" --timeout 5 "$port" "(+ 1 2)" > /dev/null 2>&1; do
    if ! kill -0 "$gimp_pid" 2> /dev/null || ((SECONDS > deadline)); then
      cat "$run/gimp.log" >&2
      echo "gimp-bench: GIMP did not start" >&2
      exit 1
    fi
    sleep 0.25
  done
}

send ()
{
  "$client" --timeout "$call_timeout" "$port" "$1" \
    || { echo "gimp-bench: request failed: $1" >&2; cat "$run/gimp.log" >&2; exit 1; }
}

# The path's stroke as a Scheme vector literal, and the Script-Fu that sets
# up the image, the path and the context.
write_setup ()
{
  local run=$1 size=$2 vertices=$3 method=$4 stroke=
  if [[ $method != empty ]]; then
    { printf '(define bench-points #(\n'
      "$wavy" "$size" "$vertices"
      printf '))\n'
    } > "$run/points.scm"
    stroke="(load \"$run/points.scm\")
      (gimp-vectors-stroke-new-from-points bench-path 0 (vector-length bench-points)
                                           bench-points FALSE)"
  fi
  cat > "$run/setup.scm" <<EOF
(define bench-image (car (gimp-image-new $size $size RGB)))
(define bench-layer (car (gimp-layer-new bench-image $size $size RGB-IMAGE
                                         "Background" 100 LAYER-MODE-NORMAL)))
(gimp-image-insert-layer bench-image bench-layer 0 0)
(gimp-drawable-fill bench-layer FILL-WHITE)
(define bench-path (car (gimp-vectors-new bench-image "Path")))
(gimp-image-insert-vectors bench-image bench-path 0 0)
$stroke
(gimp-image-set-active-vectors bench-image bench-path)
(gimp-context-set-foreground '(200 30 40))
(gimp-context-set-antialias TRUE)
(gimp-context-set-stroke-method STROKE-LINE)
(gimp-context-set-line-width $line_width)
(define (bench-now)
  (let ((t (gettimeofday))) (+ (car t) (/ (cadr t) 1000000.0))))
(define (bench-seconds thunk)
  (let ((start (bench-now))) (thunk) (- (bench-now) start)))
EOF
}

# Clock ticks of user and system time GIMP's process has used.
gimp_ticks ()
{
  awk '{ print $14 + $15 }' "/proc/$gimp_pid/stat"
}

# A "kB" line of /proc/PID/status of GIMP's process: VmHWM, VmRSS.
status_kb ()
{
  awk -v key="$1:" '$1 == key { print $2 }' "/proc/$gimp_pid/status"
}

# One measurement in a GIMP of its own. Sets m_wall (seconds), m_start
# (GIMP's peak before the call, kB), m_peak (its peak during the call, kB),
# m_cpu (the plug-in's CPU seconds, "-" when it did not run) and m_gimp_cpu.
measure ()
{
  local size=$1 vertices=$2 method=$3 call ticks
  run=$work/$size-$vertices-$method
  mkdir -p "$run"
  case $method in
    gimp) call="(gimp-drawable-edit-stroke-item bench-layer bench-path)" ;;
    *)    call="(plug-in-wedgeline RUN-NONINTERACTIVE bench-image bench-layer $settings)" ;;
  esac
  write_setup "$run" "$size" "$vertices" "$method"
  start_gimp
  send "(load \"$run/setup.scm\")" > /dev/null
  ticks=$(gimp_ticks)
  m_start=$(status_kb VmHWM)
  # GIMP's start peaks far above what it holds afterwards; the high-water
  # mark is set back to the present size so that it measures the call.
  echo 5 > "/proc/$gimp_pid/clear_refs" \
    || { echo "gimp-bench: cannot reset GIMP's VmHWM" >&2; exit 1; }
  send "(bench-seconds (lambda () $call))" > "$run/answer"
  m_peak=$(status_kb VmHWM)
  ticks=$(( $(gimp_ticks) - ticks ))
  stop_gimp
  m_wall=$(grep -oE '[0-9.e+-]+' "$run/answer" | head -n 1)
  m_cpu=$(awk '$1 == "-run" { print $3 + $4 }' "$run/plugin-times" 2> /dev/null)
  m_cpu=${m_cpu:--}
  m_gimp_cpu=$(awk -v t="$ticks" -v hz="$(getconf CLK_TCK)" 'BEGIN { print t / hz }')
}

echo "GIMP $(gimp-console-2.10 --version | grep -oE '[0-9.]+$'), $(grep -m 1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "settings: $settings; GIMP's stroke: line, width $line_width, antialiased"
echo
fmt="%-9s %8s  %-9s %8s %9s %9s %9s %11s %7s %9s\n"
printf "$fmt" image vertices method polygons "wall s" "peak MB" "+empty MB" "plug-in CPU" "of wall" "GIMP CPU"
ratios=()
start_peaks=()
# One row of the table.
row ()
{
  local size=$1 vertices=$2 method=$3 polygons=$4 share=-
  [[ $m_cpu != - ]] \
    && share=$(awk -v c="$m_cpu" -v w="$m_wall" 'BEGIN { printf "%.2f%%", 100 * c / w }')
  printf "$fmt" "${size}x$size" "$vertices" "$method" "$polygons" \
    "$(printf %.2f "$m_wall")" \
    "$(awk -v k="$m_peak" 'BEGIN { printf "%.0f", k / 1024 }')" \
    "$(awk -v k="$m_peak" -v b="$base_peak" 'BEGIN { printf "%+.0f", (k - b) / 1024 }')" \
    "$([[ $m_cpu == - ]] && echo - || printf %.3f "$m_cpu")" "$share" "$m_gimp_cpu"
}
for size in $sizes; do
  measure "$size" 0 empty
  base_peak=$m_peak
  row "$size" 0 empty 0
  start_peaks+=("${size}x$size: $((m_start / 1024)) MB")
  for vertices in $lengths; do
    read -r centre polygons < <("$wavy" --count "$size" "$vertices")
    ((centre == vertices)) \
      || echo "note: the centre line keeps $centre of $vertices vertices" >&2
    measure "$size" "$vertices" wedgeline
    plugin_wall=$m_wall
    row "$size" "$vertices" wedgeline "$polygons"
    measure "$size" "$vertices" gimp
    row "$size" "$vertices" gimp -
    ratios+=("$(printf "%-9s %8s  %8.1f" "${size}x$size" "$vertices" \
                  "$(awk -v p="$plugin_wall" -v g="$m_wall" 'BEGIN { print p / g }')")")
  done
done
echo
echo "peak MB: GIMP's VmHWM during the call, set back to its size at the call's"
echo "start; +empty MB: over the call on the empty path. GIMP's peak before the"
echo "call (its start and the set-up), on the empty path: ${start_peaks[*]}"
echo
echo "wall time of the plug-in over GIMP's own stroke:"
printf '%s\n' "${ratios[@]}"
