#!/usr/bin/env bash
# The dialog's preview under a seeded random walk, in the real GIMP under
# Xvfb: zooms (Ctrl and the wheel, the - and + buttons), scrolls, drags in
# the preview and with its navigation popup, edits of the widths and the
# exponent (typed, left with Tab or not), the Preview check box and Reset,
# on long paths over a large image (a wave of 3,000 anchors and a zigzag,
# 40 to 10 px with round caps). After every step the plug-in must still run
# and its dialog still be there; each walk ends with OK (the run strokes)
# or Escape (it paints nothing), and the next one opens a new dialog. A
# plug-in built with AddressSanitizer or ThreadSanitizer has its reports
# kept in OUT_DIR, and any of them that names our sources fails the test.
# The dialog as it opens on the large image is left as
# OUT_DIR/large-image-dialog.png (the pictures in docs/).
#
#   dialog_stress.sh 2|3 PLUGIN SCRIPT_FU_CLIENT OUT_DIR
#
# The first argument is the GIMP: 2 for 2.10, 3 for GIMP 3. By default the
# walks are those of the kept seeds below, STRESS_STEPS steps each (a
# minute or two in all). WEDGELINE_STRESS_MINUTES=N walks on with new
# seeds, each printed, until N minutes have passed (the long run, made by
# hand: see the README of the GUI tests). A failing walk prints its seed
# and step; STRESS_SEEDS="S..." replays chosen seeds. (Run a copy of this
# file for the long run if you may edit it meanwhile: bash reads a script
# as it goes.)
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
gimp=${1:-}
source "$here/either-gimp.sh" "$gimp"
(($# == 4)) || gui_fail "usage: $0 2|3 PLUGIN SCRIPT_FU_CLIENT OUT_DIR"
shift

# The walks of these seeds are replayed every time. A seed joins the list
# when its walk found a fault (and the fix is in): see the README.
kept_seeds=(2501 2502 2503)
STRESS_STEPS=${STRESS_STEPS:-60}
minutes=${WEDGELINE_STRESS_MINUTES:-0}
# The watchdog leaves the walks their time and the last one its end.
GUI_TOTAL_TIMEOUT=$((minutes * 60 + 600))

# Sanitizer reports go to files, not to GIMP's console; libgimp's own
# handler of SIGSEGV would otherwise end the plug-in before ASan reports.
mkdir -p "$3"
rm -f "$3"/asan.* "$3"/tsan.*
# Leaks are not looked for: GTK's and fontconfig's at the plug-in's exit
# would be reported (and would keep it running a while); the unit tests'
# sanitizer build looks for ours.
export ASAN_OPTIONS="allow_user_segv_handler=0:abort_on_error=1:detect_leaks=0:log_path=$3/asan"
export TSAN_OPTIONS="halt_on_error=0:second_deadlock_stack=1:log_path=$3/tsan"
export UBSAN_OPTIONS="print_stacktrace=1:log_path=$3/ubsan"
wl_test_start "$@"
out=$WL_OUT
repo=$(cd "$here/../.." && pwd)

ground="20 120 220"
# ---------------------------------------------------------------------------
# The image: 4000 x 3000 in the ground colour, with a path of two strokes.
perl -e '
  print qq(<svg xmlns="http://www.w3.org/2000/svg" width="4000" height="3000">\n<path d=");
  my ($px, $py);
  for my $k (0 .. 2999) {
    my ($x, $y) = (200 + 1.2 * $k, 1500 + 900 * sin ($k / 40) + ($k % 2 ? 6 : -6));
    if ($k == 0) { printf "M%.2f %.2f ", $x, $y }
    else { my $d = 0.4 * ($x - $px);
           printf "C%.2f %.2f %.2f %.2f %.2f %.2f ", $px + $d, $py, $x - $d, $y, $x, $y }
    ($px, $py) = ($x, $y);
  }
  print "M300 200 ";
  for my $k (1 .. 40) { printf "L%d %d ", 300 + 85 * $k, $k % 2 ? 700 : 200 }
  print qq("/>\n</svg>\n);' > "$out/walk.svg"
if [[ $gimp == 3 ]]; then
  import="(gimp-image-set-selected-paths image
            (car (gimp-image-import-paths-from-file image \"$out/walk.svg\" TRUE FALSE)))"
  layer_new="(gimp-layer-new image \"Background\" 4000 3000 RGB-IMAGE 100 LAYER-MODE-NORMAL)"
  settings="40 10 2 0.5 color round round 10 yes"
else
  import="(gimp-vectors-import-from-file image \"$out/walk.svg\" TRUE FALSE)
          (gimp-image-set-active-vectors image (aref (cadr (gimp-image-get-vectors image)) 0))"
  layer_new="(gimp-layer-new image 4000 3000 RGB-IMAGE \"Background\" 100 LAYER-MODE-NORMAL)"
  settings="40 10 2 0.5 0 1 1 10 1"
fi
ids=$(gui_send "
  (let* ((image (car (gimp-image-new 4000 3000 RGB)))
         (layer (car $layer_new)))
    (gimp-image-insert-layer image layer 0 0)
    (gimp-context-push)
    (gimp-context-set-background '($ground))
    (gimp-drawable-fill layer FILL-BACKGROUND)
    (gimp-context-pop)
    $import
    (gimp-image-clean-all image)
    (list image layer))") || gui_fail "cannot make the image of the walks"
read -r image layer < <(wl_numbers <<< "$ids")
if [[ $gimp == 3 ]]; then wl_set_stored "$settings"; else wl_set_stored_block "$settings"; fi

# ---------------------------------------------------------------------------
# The walk.

# The preview's area in the dialog into AW AH AX AY: the bounds of the
# ground, once the preview shows it (a busy GIMP may draw it late); false
# when it has not after GUI_STATE_TIMEOUT seconds.
area_shown ()
{
  gui_screenshot "$WL_WINDOW" "$out/dialog.png" || return 1
  read -r AW AH AX AY < <(convert "$out/dialog.png" -fill black +opaque "rgb(${ground// /,})" \
                            -fill white -opaque "rgb(${ground// /,})" -format '%@' info: \
                            2> /dev/null | tr 'x+' '  ')
  ((${AW:-0} > 20 && ${AH:-0} > 20))
}
find_area () { gui_retry "$GUI_STATE_TIMEOUT" area_shown; }

# The dialog's keys: Preview, the start and end widths, Reset.
if [[ $gimp == 3 ]]; then
  key_start=alt+w
  # The zoom buttons and the navigation button, from the area's bottom
  # right corner.
  minus_at="-40 36" plus_at="-3 36" nav_at="8 8"
else
  key_start=alt+s
  minus_at="-26 32" plus_at="2 32" nav_at="9 7"
fi

plugin_pid ()
{
  pgrep -P "$GUI_GIMP_PID" -f 'plug-ins/wedgeline/wedgeline' | head -n 1
}

# The state the walk must keep: the plug-in running, its dialog open.
walk_fault=
check_alive ()
{
  if ! kill -0 "$pid" 2> /dev/null; then
    walk_fault="the plug-in ended"
  elif ! gui_window_exists "$WL_WINDOW"; then
    walk_fault="the dialog vanished"
  fi
  [[ -z $walk_fault ]]
}

# A point in the area into PX and PY. (No command substitution: a subshell
# would draw from a RANDOM of its own, and the walk would not follow its
# seed.)
random_point ()
{
  PX=$((ax + RANDOM % aw)) PY=$((ay + RANDOM % ah))
}

# One step, chosen by RANDOM; its name goes to STEP_NAME.
step ()
{
  local choice=$((RANDOM % 100)) x y x2 y2 k
  random_point; x=$PX y=$PY
  if ((choice < 14)); then
    STEP_NAME="zoom in with the wheel at $x $y"
    xdotool mousemove --window "$WL_WINDOW" "$x" "$y" keydown ctrl click --repeat $((1 + RANDOM % 3)) 4 keyup ctrl
  elif ((choice < 24)); then
    STEP_NAME="zoom out with the wheel at $x $y"
    xdotool mousemove --window "$WL_WINDOW" "$x" "$y" keydown ctrl click --repeat $((1 + RANDOM % 3)) 5 keyup ctrl
  elif ((choice < 32)); then
    read -r x2 y2 <<< "$plus_at"
    ((RANDOM % 2)) && { read -r x2 y2 <<< "$minus_at"; STEP_NAME="the - button"; } || STEP_NAME="the + button"
    xdotool mousemove --window "$WL_WINDOW" $((ax + aw + x2)) $((ay + ah + y2)) click --repeat $((1 + RANDOM % 4)) --delay 60 1
  elif ((choice < 42)); then
    k=$((4 + RANDOM % 4))
    STEP_NAME="scroll $k at $x $y"
    xdotool mousemove --window "$WL_WINDOW" "$x" "$y" click --repeat $((1 + RANDOM % 5)) "$k"
  elif ((choice < 56)); then
    random_point; x2=$PX y2=$PY
    STEP_NAME="drag from $x $y to $x2 $y2"
    xdotool mousemove --window "$WL_WINDOW" "$x" "$y" mousedown 1 \
            mousemove --window "$WL_WINDOW" $(((x + x2) / 2)) $(((y + y2) / 2)) \
            mousemove --window "$WL_WINDOW" "$x2" "$y2" mouseup 1
  elif ((choice < 66)); then
    read -r x2 y2 <<< "$nav_at"
    x=$((ax + aw + x2)) y=$((ay + ah + y2))
    local dx=$((RANDOM % 80 - 40)) dy=$((RANDOM % 80 - 40))
    STEP_NAME="the navigation popup, moved by $dx $dy"
    xdotool mousemove --window "$WL_WINDOW" "$x" "$y" mousedown 1 \
            mousemove --window "$WL_WINDOW" $((x + dx / 2)) $((y + dy / 2)) \
            mousemove --window "$WL_WINDOW" $((x + dx)) $((y + dy)) mouseup 1
  elif ((choice < 80)); then
    local width=$((1 + RANDOM % 60)) leave=Tab
    ((RANDOM % 2)) && leave=
    k=$key_start; ((RANDOM % 2)) && k=alt+e
    STEP_NAME="width $width typed after $k${leave:+, then $leave}"
    gui_key "$WL_WINDOW" "$k" ctrl+a && gui_type "$WL_WINDOW" "$width"
    [[ -z $leave ]] || gui_key "$WL_WINDOW" "$leave"
  elif ((choice < 87)); then
    local exponent=$((1 + RANDOM % 6)).$((RANDOM % 10))
    STEP_NAME="exponent $exponent typed"
    gui_key "$WL_WINDOW" alt+x ctrl+a && gui_type "$WL_WINDOW" "$exponent"
  elif ((choice < 93)); then
    STEP_NAME="the Preview check box"
    gui_key "$WL_WINDOW" alt+v
  elif ((choice < 96)); then
    STEP_NAME="Reset"
    if [[ $gimp == 3 ]]; then wl_reset "$WL_WINDOW" factory; else gui_key "$WL_WINDOW" alt+r; fi
  else
    STEP_NAME="a pause"
    sleep 1
  fi
  # Half of the steps follow at once, the others once GIMP has caught up.
  ((RANDOM % 2)) && sleep 0.$((RANDOM % 5))
  return 0
}

# One walk of STEPS steps (0: until the deadline) from SEED; then the
# dialog ends with OK or Escape. False, WALK_FAULT set, on a fault.
walk ()
{
  local seed=$1 steps=$2 n=0 answer key
  RANDOM=$seed
  echo "walk of seed $seed"
  wl_open_dialog "$image" "$layer" "$out/run"
  pid=$(plugin_pid)
  [[ -n $pid ]] || { walk_fault="no plug-in process"; return 1; }
  find_area || { walk_fault="no preview found in the dialog (seed $seed)"; return 1; }
  aw=$AW ah=$AH ax=$AX ay=$AY
  # The dialog as the first walk opens it on the large image, untouched:
  # the picture of the preview's size that docs/ keeps.
  [[ -e $out/large-image-dialog.png ]] || cp "$out/dialog.png" "$out/large-image-dialog.png"
  while ((steps == 0 ? SECONDS < deadline : n < steps)); do
    n=$((n + 1))
    step
    [[ -z ${STRESS_VERBOSE:-} ]] || echo "  $n: $STEP_NAME"
    check_alive || { walk_fault+=" at step $n ($STEP_NAME) of seed $seed"; return 1; }
  done
  # Let the builds of the last steps come in, then end.
  sleep 1
  check_alive || { walk_fault+=" after the last step of seed $seed"; return 1; }
  if ((RANDOM % 4 == 0)); then key=alt+o answer="(#t)"; else key=Escape answer="(#f)"; fi
  [[ $gimp == 2 ]] && answer="(#t)"
  # Tab first: in a field just typed into, Escape only puts its text back.
  gui_key "$WL_WINDOW" Tab "$key" || { walk_fault="cannot send $key (seed $seed)"; return 1; }
  gui_wait_bg "$out/run" 300 || { walk_fault="the run did not end after $key (seed $seed)"; return 1; }
  [[ $(cat "$out/run") == "$answer" ]] \
    || { walk_fault="the run answered $(cat "$out/run") after $key (seed $seed)"; return 1; }
  gui_wait_gone "$WL_WINDOW" || { walk_fault="the dialog stayed after $key (seed $seed)"; return 1; }
  # The run is over: its process ends, and no other dialog comes up.
  no_plugin () { [[ -z $(plugin_pid) ]]; }
  gui_retry "$GUI_STATE_TIMEOUT" no_plugin \
    || { walk_fault="the plug-in still ran after its run ended (seed $seed)"; return 1; }
  [[ -z $(xdotool search --onlyvisible --name '^Wedgeline$' 2> /dev/null) ]] \
    || { walk_fault="a Wedgeline dialog came up after the run ended (seed $seed)"; return 1; }
  echo "  seed $seed: $n steps, ended with $key"
}

deadline=$((SECONDS + minutes * 60))
seeds=(${STRESS_SEEDS:-${kept_seeds[*]}})
walks=0
for seed in "${seeds[@]}"; do
  walk "$seed" "$STRESS_STEPS" || break
  walks=$((walks + 1))
done
# The long run: new seeds, each printed, until the time is up.
while [[ -z $walk_fault ]] && ((SECONDS < deadline)); do
  seed=$(( $(od -An -N4 -tu4 /dev/urandom) % 1000000 ))
  walk "$seed" 200 || break
  walks=$((walks + 1))
done
gui_check "every walk kept the plug-in and its dialog, and ended as asked ($walks walks)" \
  "" "$walk_fault"
gui_check "GIMP reports no crash of the plug-in" 0 \
  "$(grep -ci 'crashed\|fatal error' "$GUI_TMP/gimp.log")"

# Sanitizer reports: every one that has a frame in our sources is a fault
# of ours; the others (pango's and fontconfig's threads in GTK 2) are
# counted and kept, not failed.
# A ThreadSanitizer report is ours when, in the stack of one of its two
# accesses, the first frame past the sanitizer's and the C library's own is
# in our sources (fontconfig's threads racing the main thread, called from
# the dialog's making, are not); an AddressSanitizer or UBSan report always
# is.
read -r ours others < <(perl -e '
  my ($repo, @files) = @ARGV;
  my ($ours, $others) = (0, 0);
  for my $file (@files) {
    open my $f, "<", $file or next;
    local $/; my $text = <$f>;
    if ($file !~ m{/tsan\.[^/]*$}) { $ours++; print STDERR "--- $file\n$text"; next }
    for my $report (split /^={10,}\n/m, $text) {
      next unless $report =~ /WARNING: ThreadSanitizer/;
      my $mine = 0;
      while ($report =~ /^  (?:Write|Read|Previous write|Previous read|Atomic)[^\n]*\n((?:    #\d+ [^\n]*\n)+)/mg) {
        my ($first) = grep { ! /libtsan|libsanitizer|libc\.so|\/sysdeps\/|\/string\// } split /\n/, $1;
        $mine = 1 if defined $first && index ($first, "$repo/") >= 0;
      }
      if ($mine) { $ours++; print STDERR "--- $file\n$report" } else { $others++ }
    }
  }
  print "$ours $others\n"' "$repo" "$out"/asan.* "$out"/tsan.* "$out"/ubsan.* 2> "$out/ours.txt")
[[ ! -s $out/ours.txt ]] || head -n 200 "$out/ours.txt" >&2
echo "(sanitizer reports: $ours of ours, $others of system libraries alone)"
gui_check "no sanitizer report names our sources" 0 "$ours"
if [[ -n $walk_fault ]]; then
  tail -n 40 "$GUI_TMP/gimp.log" >&2
  import -window root "$out/fault.png" 2> /dev/null && echo "(the screen at the fault: $out/fault.png)"
fi
gui_summary
