# Drives the real GIMP (the GUI build, not the console one) under Xvfb for
# the GUI tests. Source it, then:
#
#   gui_start PLUGIN CLIENT   start Xvfb and GIMP with a temporary
#                             GIMP2_DIRECTORY, PLUGIN installed as
#                             plug-ins/wedgeline/wedgeline and the Script-Fu
#                             server listening; CLIENT is script_fu_client
#   gui_begin, gui_start_xvfb, gui_wait_server
#                             the parts of gui_start that do not depend on
#                             GIMP's version (the GIMP 3 tests use them)
#   gui_send COMMAND          run Script-Fu, print the result (status as the
#                             client's: 0 ok, 1 error, 2 no answer)
#   gui_send_bg OUT COMMAND   the same in the background, the answer into OUT
#                             and the client's status into OUT.rc; for
#                             interactive calls, which block until their
#                             dialog closes. Sets GUI_BG_PID.
#   gui_wait_bg OUT [SECONDS] wait for a background request; its status
#   gui_wait_window TITLE     wait for a visible window titled exactly TITLE
#                             and print its id
#   gui_wait_gone WINDOW      wait until the window no longer exists
#   gui_log_settled           wait until GIMP has answered a request and
#                             its log has not grown for a second: the
#                             messages of what has just ended are in it
#   gui_key WINDOW KEY...     focus WINDOW and send the keys to it
#   gui_type WINDOW TEXT      focus WINDOW and type TEXT
#   gui_screenshot WINDOW PNG save what WINDOW shows, once it has settled
#   gui_pixels_differing A B  how many pixels two pictures differ in
#   gui_check NAME EXPECTED ACTUAL, gui_summary
#                             PASS/FAIL lines and the verdict
#   gui_saw WINDOW WHAT       for a failure: whether WINDOW is still there,
#                             the visible windows, a picture of the screen
#                             (saw-N-WHAT.png in the test's OUT_DIR) and
#                             the end of GIMP's log; gui_fail shows it too
#                             once GIMP has been started
#   gui_stop                  end everything gui_start started (also run from
#                             the EXIT trap that gui_start sets)
#
# GUI_GIMPRC_EXTRA, when set, is appended to the temporary gimprc (for
# instance '(theme "System")'); GUI_MENURC, when set, is the temporary
# menurc (keyboard shortcuts, for instance
# '(gtk_accel_path "<Actions>/plug-in/plug-in-wedgeline" "<Primary><Alt>w")').
#
# Every wait is bounded, so a hang fails the test instead of blocking it:
# for an answer or a window GUI_TIMEOUT seconds (default 120), for a state
# that a request or a key brings about GUI_STATE_TIMEOUT seconds (default
# 30). Those are many times what a quiet machine takes, so that a machine
# busy on every core still passes. After GUI_TOTAL_TIMEOUT seconds (default
# 540) from gui_start the script is ended, cleaning up, before ctest's own
# time limit (600 s for these tests) would kill it without.

# Window titles are UTF-8 ("... - GIMP" has an en dash): in the C locale
# xdotool cannot match them by name at all.
export LC_ALL=C.UTF-8

GUI_TIMEOUT=${GUI_TIMEOUT:-120}
GUI_STATE_TIMEOUT=${GUI_STATE_TIMEOUT:-30}
GUI_TOTAL_TIMEOUT=${GUI_TOTAL_TIMEOUT:-540}
GUI_TMP=
GUI_WATCHDOG_PID=
GUI_PORT=
GUI_XVFB_PID=
GUI_GIMP_PID=
GUI_BG_PIDS=()
GUI_CLIENT=

gui_fail ()
{
  echo "FAIL: $*" >&2
  [[ -z $GUI_GIMP_PID || -z ${DISPLAY:-} ]] || gui_saw "" "$*"
  exit 1
}

# Polls COMMAND every half second until it succeeds or SECONDS pass.
gui_retry ()
{
  local seconds=$1; shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.5
  done
}

# The start that both GIMPs share: the temporary folder, the clean-up on
# exit and the watchdog. Sets GUI_CLIENT.
gui_begin ()
{
  local plugin=$1
  GUI_CLIENT=$2
  [[ -x $plugin ]] || gui_fail "plug-in not found: $plugin"
  [[ -x $GUI_CLIENT ]] || gui_fail "Script-Fu client not found: $GUI_CLIENT"

  GUI_TMP=$(mktemp -d "${TMPDIR:-/tmp}/wedgeline-gui.XXXXXX")
  trap gui_stop EXIT
  trap 'echo "FAIL: interrupted" >&2; exit 1' INT TERM HUP
  perl -e 'sleep shift; kill "TERM", shift' "$GUI_TOTAL_TIMEOUT" $$ &
  GUI_WATCHDOG_PID=$!
}

# A private Xvfb display, exported as DISPLAY.
gui_start_xvfb ()
{
  exec {GUI_DISPLAY_FD}> "$GUI_TMP/display"
  Xvfb -displayfd "$GUI_DISPLAY_FD" -screen 0 1280x1024x24 -nolisten tcp \
       > "$GUI_TMP/xvfb.log" 2>&1 &
  GUI_XVFB_PID=$!
  exec {GUI_DISPLAY_FD}>&-
  gui_retry "$GUI_TIMEOUT" test -s "$GUI_TMP/display" \
    || { cat "$GUI_TMP/xvfb.log" >&2; gui_fail "Xvfb did not start"; }
  export DISPLAY=:$(head -n 1 "$GUI_TMP/display")
}

# Waits until GIMP (GUI_GIMP_PID) answers on GUI_PORT.
gui_wait_server ()
{
  local deadline=$((SECONDS + GUI_TIMEOUT * 2))
  until "$GUI_CLIENT" --timeout 5 "$GUI_PORT" "(+ 1 2)" > /dev/null 2>&1; do
    kill -0 "$GUI_GIMP_PID" 2> /dev/null || { cat "$GUI_TMP/gimp.log" >&2; gui_fail "GIMP exited"; }
    ((SECONDS < deadline)) || { cat "$GUI_TMP/gimp.log" >&2; gui_fail "the Script-Fu server did not answer"; }
    sleep 0.5
  done
}

gui_start ()
{
  local plugin=$1
  gui_begin "$@"

  # A private GIMP profile: only our plug-in and the two bundled ones the
  # tests need (the Script-Fu server and PNG export) are queried at start,
  # which makes the start much faster.
  export GIMP2_DIRECTORY=$GUI_TMP/gimp
  local sys_plugins=$GUI_TMP/sys-plug-ins
  mkdir -p "$GIMP2_DIRECTORY/plug-ins/wedgeline" "$sys_plugins"
  local dir
  for dir in brushes dynamics fonts gradients palettes patterns tool-presets \
             mypaint-brushes scripts templates themes icons environ \
             interpreters modules filters tmp; do
    mkdir -p "$GIMP2_DIRECTORY/$dir"
  done
  cp "$plugin" "$GIMP2_DIRECTORY/plug-ins/wedgeline/wedgeline"
  # Its catalogs and its dialog's module, as a user's install has them
  # beside it.
  [[ ! -d $(dirname "$plugin")/locale ]] || cp -r "$(dirname "$plugin")/locale" "$GIMP2_DIRECTORY/plug-ins/wedgeline/"
  [[ ! -f $(dirname "$plugin")/wedgeline-dialog.so ]] || cp "$(dirname "$plugin")/wedgeline-dialog.so" "$GIMP2_DIRECTORY/plug-ins/wedgeline/"
  local sys=/usr/lib/gimp/2.0/plug-ins
  ln -s "$sys/script-fu" "$sys/file-png" "$sys_plugins/"
  cat > "$GIMP2_DIRECTORY/gimprc" <<EOF
(plug-in-path "$GIMP2_DIRECTORY/plug-ins:$sys_plugins")
(show-tips no)
(restore-session no)
(save-session-info no)
(save-device-status no)
(check-updates no)
${GUI_GIMPRC_EXTRA:-}
EOF
  [[ -z ${GUI_MENURC:-} ]] || printf '%s\n' "$GUI_MENURC" > "$GIMP2_DIRECTORY/menurc"

  gui_start_xvfb

  GUI_PORT=$("$GUI_CLIENT" --free-port) || gui_fail "no free port"
  gimp --new-instance --no-splash --no-fonts --console-messages \
       --batch-interpreter plug-in-script-fu-eval \
       -b "(plug-in-script-fu-server RUN-NONINTERACTIVE \"127.0.0.1\" $GUI_PORT \"$GUI_TMP/server.log\")" \
       > "$GUI_TMP/gimp.log" 2>&1 &
  GUI_GIMP_PID=$!
  gui_wait_server
}

gui_send ()
{
  "$GUI_CLIENT" --timeout "$GUI_TIMEOUT" "$GUI_PORT" "$1"
}

# The answer to an interactive call comes when its dialog closes, which is
# the test's to decide, after however long its checks of the open dialog
# take: the client waits as long as the whole test may, and gui_wait_bg
# bounds the wait from the moment that should end it.
gui_send_bg ()
{
  local out=$1
  rm -f "$out" "$out.rc"
  ( "$GUI_CLIENT" --timeout "$GUI_TOTAL_TIMEOUT" "$GUI_PORT" "$2" > "$out" 2>&1
    echo $? > "$out.rc" ) &
  GUI_BG_PID=$!
  GUI_BG_PIDS+=("$GUI_BG_PID")
}

gui_wait_bg ()
{
  local out=$1 seconds=${2:-$GUI_TIMEOUT}
  gui_retry "$seconds" test -s "$out.rc" || return 2
  return "$(cat "$out.rc")"
}

gui_wait_window ()
{
  local ids
  ids=$(timeout "$GUI_TIMEOUT" xdotool search --sync --onlyvisible --name "^$1\$") \
    || return 1
  head -n 1 <<< "$ids"
}

gui_window_exists ()
{
  xdotool getwindowname "$1" > /dev/null 2>&1
}

gui_wait_gone ()
{
  local window=$1
  local deadline=$((SECONDS + GUI_TIMEOUT))
  while gui_window_exists "$window"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.2
  done
}

gui_log_settled ()
{
  local deadline=$((SECONDS + GUI_STATE_TIMEOUT)) lines
  while :; do
    lines=$(wc -l < "$GUI_TMP/gimp.log")
    gui_send "(+ 1 2)" > /dev/null
    sleep 1
    [[ $(wc -l < "$GUI_TMP/gimp.log") == "$lines" ]] && return 0
    ((SECONDS < deadline)) || return 0
  done
}

# There is no window manager, so the window is given the input focus
# directly; the keys then go through XTEST like a real keyboard's.
gui_focus ()
{
  timeout "$GUI_TIMEOUT" xdotool windowraise "$1" windowfocus --sync "$1"
}

gui_key ()
{
  local window=$1; shift
  gui_focus "$window" && xdotool key --delay 50 "$@"
}

gui_type ()
{
  gui_focus "$1" && xdotool type --delay 30 "$2"
}

gui_capture ()
{
  timeout "$GUI_TIMEOUT" xdotool windowraise "$1" \
    && timeout "$GUI_TIMEOUT" import -window "$1" "$2"
}

# Number of pixels in which two pictures differ ("size" when their sizes
# differ).
gui_pixels_differing ()
{
  local count
  count=$(compare -metric AE "$1" "$2" null: 2>&1) || true
  case $count in
    ''|*[!0-9.e+]*) echo size ;;
    *) printf '%.0f\n' "$count" ;;
  esac
}

# Saves the window once it has settled: GTK redraws after the events it
# has been sent, so the picture is taken until two in a row agree.
gui_screenshot ()
{
  local window=$1 png=$2 next=${2%.png}.next.png tries
  gui_capture "$window" "$png" || return 1
  for tries in $(seq 20); do
    sleep 0.3
    gui_capture "$window" "$next" || return 1
    if [[ $(gui_pixels_differing "$png" "$next") == 0 ]]; then
      rm -f "$next"
      return 0
    fi
    mv "$next" "$png"
  done
  return 1
}

# Checks: each prints one PASS or FAIL line; gui_summary ends the script
# with the verdict.
GUI_FAILED=0
GUI_PASSED=0

gui_check ()
{
  local name=$1 expected=$2 actual=$3
  if [[ $expected == "$actual" ]]; then
    echo "PASS: $name"
    GUI_PASSED=$((GUI_PASSED + 1))
  else
    echo "FAIL: $name: expected '$expected', got '$actual'"
    GUI_FAILED=$((GUI_FAILED + 1))
  fi
}

# What the screen showed when something did not happen: the window (gone
# or there), a picture of the whole screen, the visible windows and the
# end of GIMP's log.
GUI_SAW_COUNT=0
gui_saw ()
{
  local window=$1 what=$2 dir=${WL_OUT:-} picture= name id
  GUI_SAW_COUNT=$((GUI_SAW_COUNT + 1))
  [[ -z $dir ]] || picture=$dir/saw-$GUI_SAW_COUNT-$(printf '%s' "${what:0:40}" | tr -c 'A-Za-z0-9' -).png
  {
    echo "saw ($what):"
    if [[ -z $window ]]; then echo "  no window"
    elif gui_window_exists "$window"; then
      echo "  window $window is still there: '$(xdotool getwindowname "$window")'"
    else echo "  window $window is gone"; fi
    echo "  visible windows:"
    for id in $(xdotool search --onlyvisible --name '.' 2> /dev/null); do
      name=$(xdotool getwindowname "$id" 2> /dev/null) && echo "    $id '$name'"
    done
    if [[ -n $picture ]] && timeout 20 import -window root "$picture" 2> /dev/null; then
      echo "  the screen: $picture"
    fi
    if [[ -n $GUI_GIMP_PID ]] && [[ -d /proc/$GUI_GIMP_PID ]]; then
      echo "  GIMP's plug-ins running (their threads):"
      ps -L -o pid=,lwp=,stat=,wchan:24=,etime=,args= --ppid "$GUI_GIMP_PID" 2> /dev/null \
        | sed 's/^/    /'
      # Where they are, when gdb is there to tell (not a dependency).
      if command -v gdb > /dev/null; then
        for id in $(pgrep -P "$GUI_GIMP_PID"); do
          echo "  stacks of $id:"
          timeout 60 gdb -batch -p "$id" -ex 'thread apply all bt 12' 2> /dev/null \
            | grep -E '^(Thread|#)' | sed 's/^/    /'
        done
      fi
    fi
    echo "  GIMP's log, last lines:"
    tail -n 15 "$GUI_TMP/gimp.log" 2> /dev/null | sed 's/^/    /'
  } >&2
}

gui_summary ()
{
  echo "$GUI_PASSED passed, $GUI_FAILED failed"
  ((GUI_FAILED == 0))
}

# Ends a process we started, politely first.
gui_end_process ()
{
  local pid=$1 i
  kill -0 "$pid" 2> /dev/null || return 0
  kill -TERM "$pid" 2> /dev/null
  for i in $(seq 20); do
    kill -0 "$pid" 2> /dev/null || return 0
    sleep 0.25
  done
  kill -KILL "$pid" 2> /dev/null
  wait "$pid" 2> /dev/null
}

gui_stop ()
{
  local pid
  for pid in "${GUI_BG_PIDS[@]}"; do
    gui_end_process "$pid"
  done
  GUI_BG_PIDS=()
  if [[ -n $GUI_GIMP_PID ]]; then
    # GIMP's own plug-in processes (Script-Fu, ours) go with it.
    local children
    children=$(pgrep -P "$GUI_GIMP_PID" 2> /dev/null)
    gui_end_process "$GUI_GIMP_PID"
    for pid in $children; do
      gui_end_process "$pid"
    done
    GUI_GIMP_PID=
  fi
  if [[ -n $GUI_WATCHDOG_PID ]]; then
    kill "$GUI_WATCHDOG_PID" 2> /dev/null
    GUI_WATCHDOG_PID=
  fi
  if [[ -n $GUI_XVFB_PID ]]; then
    gui_end_process "$GUI_XVFB_PID"
    GUI_XVFB_PID=
  fi
  if [[ -n $GUI_TMP && -z ${GUI_KEEP_TMP:-} ]]; then
    rm -rf "$GUI_TMP"
  fi
}
