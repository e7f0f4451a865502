#!/usr/bin/env bash
# Wedgeline and GIMP's own stroke of the same path, side by side in one
# headless GIMP: the two take turns on each path, and each row gives the
# medians of their wall times and their ratio, with GIMP's peak memory
# during each call.
#
#   bench/side-by-side.sh [--gimp 2|3] [--plugin EXE] [--sizes "1000 4000"]
#                         [--vertices "100 1000 3000 20000"] [--shapes "wave scribble"]
#                         [--joins "0 1"] [--reps 3] [--out DIR]
#
# The paths (bench_path of the build: a wave in rows and a random scribble
# that crosses itself, smooth curves) are stroked at start width = end width
# = 10 by both, butt caps, miter (0) or round (1) joins, antialiased, in the
# foreground colour on a white RGB layer; undo is off for both. The peak is
# GIMP's VmHWM during the call, set back to its size just before it through
# /proc/PID/clear_refs (the plug-in's own, a process of its own, is in its
# phase breakdown: WEDGELINE_PHASE_TIMES=1 in the environment makes every run
# write its phases and its peak to GIMP's standard error, kept in DIR). A
# second table gives those phases, row by row, medians in milliseconds.
#
# --plugin names the Wedgeline executable to measure (default: the build's,
# build/plugin/wedgeline or, with --gimp 3, build-trixie/gimp3/wedgeline);
# give an older build's to measure before a change. GIMP 3 runs inside the
# Debian 13 root (scripts/trixie-root run -- bench/side-by-side.sh --gimp 3).
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
gimp=2
plugin=
sizes="1000 4000"
lengths="100 1000 3000 20000"
shapes="wave scribble"
joins="0 1"
reps=3
out=
while (($#)); do
  case $1 in
    --gimp)     gimp=$2; shift 2 ;;
    --plugin)   plugin=$2; shift 2 ;;
    --sizes)    sizes=$2; shift 2 ;;
    --vertices) lengths=$2; shift 2 ;;
    --shapes)   shapes=$2; shift 2 ;;
    --joins)    joins=$2; shift 2 ;;
    --reps)     reps=$2; shift 2 ;;
    --out)      out=$2; shift 2 ;;
    *) sed -n '2,/^set -u/p' "$0" | sed 's/^# \{0,1\}//; /^set -u/d' >&2; exit 2 ;;
  esac
done
if [[ $gimp == 3 ]]; then
  build=$root/build-trixie
  plugin=${plugin:-$build/gimp3/wedgeline}
  runner=$root/tests/gimp3/e2e/gimp3-run
else
  build=$root/build
  plugin=${plugin:-$build/plugin/wedgeline}
  runner=$root/tests/e2e/gimp-run
fi
paths=$root/build/bench/bench_path
[[ -x $paths ]] || paths=$build/bench/bench_path
for exe in "$plugin" "$paths" "$runner"; do
  [[ -x $exe ]] || { echo "side-by-side: not built: $exe" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/wedgeline-side.XXXXXX")
trap 'rm -rf "$work"' EXIT
out=${out:-$work/out}
mkdir -p "$out"
export WEDGELINE_PHASE_TIMES=1

# The Script-Fu: for every row, the image and the path, then the two
# methods in turn, each call between a handshake with this script (which
# sets GIMP's high-water mark back before the call and reads it after).
if [[ $gimp == 3 ]]; then
  new_layer='(car (gimp-layer-new img "Background" size size RGB-IMAGE 100 LAYER-MODE-NORMAL))'
  new_path='(car (gimp-path-new img "Path"))'
  insert_path='(gimp-image-insert-path img path 0 0)'
  moveto='gimp-path-bezier-stroke-new-moveto'
  cubicto='gimp-path-bezier-stroke-cubicto'
  select_path='(gimp-image-set-selected-paths img (vector path))'
  ours='(plug-in-wedgeline #:run-mode RUN-NONINTERACTIVE #:image img #:drawables (vector layer)
          #:width-start 10.0 #:width-end 10.0 #:exponent 1.0 #:tolerance 0.5 #:fill "color"
          #:cap "butt" #:join (if (= join 0) "miter" "round") #:miter-limit 10.0 #:antialiased TRUE)'
else
  new_layer='(car (gimp-layer-new img size size RGB-IMAGE "Background" 100 LAYER-MODE-NORMAL))'
  new_path='(car (gimp-vectors-new img "Path"))'
  insert_path='(gimp-image-insert-vectors img path 0 0)'
  moveto='gimp-vectors-bezier-stroke-new-moveto'
  cubicto='gimp-vectors-bezier-stroke-cubicto'
  select_path='(gimp-image-set-active-vectors img path)'
  ours='(plug-in-wedgeline RUN-NONINTERACTIVE img layer 10.0 10.0 1.0 0.5 0 0 join 10.0 TRUE)'
fi
scm=$work/side.scm
cat > "$scm" <<EOF
(define (side-now) (let ((t (gettimeofday))) (+ (car t) (/ (cadr t) 1000000.0))))
(define (side-say file text)
  (let ((p (open-output-file file))) (write text p) (newline p) (close-output-port p)))
(define (side-wait file)
  (let wait ((n 0))
    (if (and (< n 100000000) (not (open-input-file file))) (wait (+ n 1)))))
; GIMP's process: the parent of Script-Fu's, the fourth field of its stat.
(define side-gimp-pid
  (let* ((p (open-input-file "/proc/self/stat")) (a (read p)) (b (read p)) (c (read p)))
    (read p)))
(define side-moveto $moveto)
(define side-cubicto $cubicto)
(load "$here/side-anchors.scm")
(define side-call 0)
(define (side-timed thunk)
  (set! side-call (+ side-call 1))
  (side-say (string-append "$work/ready-" (number->string side-call)) side-gimp-pid)
  (side-wait (string-append "$work/go-" (number->string side-call)))
  (let ((start (side-now)))
    (thunk)
    (let ((seconds (- (side-now) start)))
      (side-say (string-append "$work/seconds-" (number->string side-call)) seconds)
      (side-wait (string-append "$work/read-" (number->string side-call)))
      seconds)))
(define (side-row size file join)
  (let* ((img (car (gimp-image-new size size RGB)))
         (layer $new_layer)
         (path $new_path)
         )
    (gimp-image-undo-disable img)
    (gimp-image-insert-layer img layer 0 0)
    (gimp-drawable-fill layer FILL-WHITE)
    $insert_path
    (set! side-path path)
    (set! side-stroke -1)
    (load file)
    $select_path
    (gimp-context-set-foreground '(200 30 40))
    (gimp-context-set-antialias TRUE)
    (gimp-context-set-stroke-method STROKE-LINE)
    (gimp-context-set-line-width 10.0)
    (gimp-context-set-line-cap-style 0)
    (gimp-context-set-line-join-style join)
    (gimp-context-set-line-miter-limit 10.0)
    (let loop ((k 0))
      (if (< k $reps)
          (begin
            (side-timed (lambda () $ours))
            (side-timed (lambda () (gimp-drawable-edit-stroke-item layer path)))
            (loop (+ k 1)))))
    (gimp-image-delete img)))
EOF
rows=()
{
  echo '(wl-test "side by side" (lambda ()'
  for size in $sizes; do
    for shape in $shapes; do
      for n in $lengths; do
        f=$work/$shape-$size-$n.scm
        "$paths" "$shape" "$size" "$n" > "$f"
        for join in $joins; do
          echo "  (side-row $size \"$f\" $join)"
          rows+=("$size $shape $n $join")
        done
      done
    done
  done
  echo '  #t))'
} >> "$scm"

# The handshake, call by call, while GIMP runs the file.
"$runner" --plugin "$plugin" --out "$out/gimp" --timeout 7200 "$scm" > "$out/run.log" 2>&1 &
runner_pid=$!
calls=$(( ${#rows[@]} * reps * 2 ))
wait_for ()
{
  until [[ -s $1 ]]; do
    kill -0 "$runner_pid" 2> /dev/null || { echo "side-by-side: GIMP ended early" >&2; cat "$out/run.log" >&2; exit 1; }
    sleep 0.02
  done
}
for ((c = 1; c <= calls; c++)); do
  wait_for "$work/ready-$c"
  pid=$(cat "$work/ready-$c")
  echo 5 > "/proc/$pid/clear_refs" || { echo "side-by-side: cannot reset VmHWM" >&2; exit 1; }
  : > "$work/go-$c"
  wait_for "$work/seconds-$c"
  awk '$1 == "VmHWM:" { print $2 }' "/proc/$pid/status" > "$work/peak-$c"
  : > "$work/read-$c"
done
wait "$runner_pid"

median () { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo "GIMP $gimp, $(grep -m 1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "plug-in: $plugin; medians of $reps"
fmt="%-10s %-9s %6s %-6s %9s %9s %6s %10s %10s\n"
printf "$fmt" image path anchors join "ours s" "GIMP s" ratio "ours MB" "GIMP MB"
c=0
for r in "${rows[@]}"; do
  read -r size shape n join <<< "$r"
  ours=() theirs=() ours_mb=() theirs_mb=()
  for ((k = 0; k < reps; k++)); do
    c=$((c + 1)); ours+=("$(cat "$work/seconds-$c")"); ours_mb+=("$(cat "$work/peak-$c")")
    c=$((c + 1)); theirs+=("$(cat "$work/seconds-$c")"); theirs_mb+=("$(cat "$work/peak-$c")")
  done
  o=$(printf '%s\n' "${ours[@]}" | median)
  t=$(printf '%s\n' "${theirs[@]}" | median)
  om=$(printf '%s\n' "${ours_mb[@]}" | median)
  tm=$(printf '%s\n' "${theirs_mb[@]}" | median)
  printf "$fmt" "${size}x$size" "$shape" "$n" "$([[ $join == 0 ]] && echo miter || echo round)" \
    "$(printf %.3f "$o")" "$(printf %.3f "$t")" \
    "$(awk -v o="$o" -v t="$t" 'BEGIN { printf "%.2f", o / t }')" \
    "$(awk -v k="$om" 'BEGIN { printf "%.0f", k / 1024 }')" \
    "$(awk -v k="$tm" 'BEGIN { printf "%.0f", k / 1024 }')"
done
echo "(MB: GIMP's peak during the call, its high-water mark set back to its size just"
echo " before; the plug-in's own peak and phases: $out/gimp/gimp-stderr.txt)"

# Wedgeline's runs phase by phase (medians, ms): each run's lines end with
# its peak; "strokes" holds the union too where a path is united, and
# "other" is the rest of the call's time, outside the phases (starting the
# plug-in, its checks before the strokes, its ending).
echo
fmt="%-10s %-9s %6s %-6s %8s %8s %8s %8s %8s %8s %8s\n"
printf "$fmt" image path anchors join strokes save select fill restore other "peak MB"
awk '/^wedgeline phase / { t[$3] = $4 * 1000 }
     /^wedgeline peak memory / {
       sum = 0
       for (p in t) sum += t[p]
       printf "%.1f %.1f %.1f %.1f %.1f %.1f %.0f\n", t["strokes"] + t["unite"], t["save"],
              t["select"] + t["clip"], t["fill"], t["restore"] + t["close"], sum,
              $4 / 1024
       delete t }' "$out/gimp/gimp-stderr.txt" > "$work/phases"
c=0 run=0
for r in "${rows[@]}"; do
  read -r size shape n join <<< "$r"
  cols=()
  for ((k = 0; k < reps; k++)); do
    c=$((c + 2)); run=$((run + 1))
    cols+=("$(sed -n "${run}p" "$work/phases") $(cat "$work/seconds-$((c - 1))")")
  done
  field () { printf '%s\n' "${cols[@]}" | awk -v f="$1" '{ print $f }' | median; }
  other=$(printf '%s\n' "${cols[@]}" | awk '{ print $8 * 1000 - $6 }' | median)
  printf "$fmt" "${size}x$size" "$shape" "$n" "$([[ $join == 0 ]] && echo miter || echo round)" \
    "$(field 1)" "$(field 2)" "$(field 3)" "$(field 4)" "$(field 5)" "$(printf %.1f "$other")" \
    "$(field 7)"
done
