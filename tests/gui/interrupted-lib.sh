# What the tests of runs that go wrong share, in GIMP 2.10
# (tests/gui/interrupted.sh) and in GIMP 3 (tests/gimp3/gui/interrupted.sh
# and meddled.sh). Source it after the GUI libraries. The test defines
# image_state, layer_state LAYER, selection_state, press STATE KEY...,
# pencil_drag, start_run KEY..., run_going, wait_run_end [SECONDS],
# assertions, channel_saved (the condition that the run has saved the
# selection), main_state (the state of the first image) and
# new_spiral_image, and sets IMAGE, LAYER, RUN_PID and the states user,
# user_layer, stroked_layer and empty_selection (the image after Ctrl+Z of
# the user's ellipse).
#
#   watch CONDITION [ACTION] a loop inside the Script-Fu server until
#                            CONDITION holds, then ACTION there and then;
#                            prints "seen" or "never"
#   check_after_end WHAT     the checks after a run that was ended: undo
#                            enabled, the image the user's or the whole
#                            stroke at most one Ctrl+Z away, Ctrl+Z and
#                            Ctrl+Y working, a pencil stroke undoable
#   end_while_building WHAT HOW
#                            a run ended while it builds its stroke
#                            (wait_building) by the function HOW
#                            (click_cancel, kill_run), then check_after_end
#                            and the image untouched
#   click_cancel             a click on the Cancel button at the right end
#                            of the window's status bar, CANCEL_RIGHT pixels
#                            from the window's right edge
#   kill_run                 SIGKILL to the run
#   kill_when WHAT CONDITION...
#                            a run killed as soon as the conditions have
#                            held one after the other, then check_after_end
#                            (only that, with a note, when the run ended
#                            before the watch saw them)
#   pencil_during_run        a pencil stroke drawn while a run goes on is
#                            painted as on the user's image and stays an
#                            undo step of its own, below the run's
#   messages_since LINE      GIMP's messages in its log after line LINE, one
#                            a line (a heading that ends in a colon joined
#                            with the line that follows it)
#   meddle WHAT WHEN ACTION [GONE [ARG...]]
#                            a run on new_spiral_image ARG..., meddled with
#                            at WHEN (building: a second of its processor
#                            time in; final: as soon as the run has saved
#                            the selection) by the
#                            Script-Fu that the function ACTION prints; then
#                            at most one message, naming the GONE when given,
#                            the first image as it was and GIMP answering.
#                            Sets MESSAGES to what GIMP said, but for the
#                            lines that match MESSAGES_FORGIVEN (a grep
#                            pattern; none when empty).

# GIMP answers the loop's queries between the run's own calls, so ACTION
# comes within a call or two of the change, while the run goes on.
watch ()
{
  gui_send "(let loop ((i 0))
              (cond ($1 ${2:-} 'seen)
                    ((< i 200000) (loop (+ i 1)))
                    (else 'never)))"
}

# What Ctrl+Y gives back of STATE, an image_state after a run was ended,
# the same part of the image now, and press for it: all of it, unless the
# GIMP's own library says otherwise.
redone_of () { echo "$1"; }
redone_state () { image_state; }
press_redone () { press "$@"; }

check_after_end ()
{
  local what=$1 now before_keys
  gui_check "$what: the run has ended" ended "$(wait_run_end "$GUI_STATE_TIMEOUT" && echo ended || echo running)"
  gui_check "$what: undo is enabled" "(1)" \
    "$(gui_send "(gimp-image-undo-is-enabled $IMAGE)" | sed 's/#t/1/')"
  now=$(image_state)
  gui_check "$what: the layer is the user's or the whole stroke" yes \
    "$([[ $(layer_state "$LAYER") == "$user_layer" || $(layer_state "$LAYER") == "$stroked_layer" ]] \
       && echo yes || echo "$(layer_state "$LAYER")")"
  before_keys=$(assertions)
  if [[ $now != "$user" ]]; then
    # The run had begun to change the image: one Ctrl+Z takes it all back,
    # Ctrl+Y brings the same back, Ctrl+Z again.
    press "$user" ctrl+z
    gui_check "$what: one Ctrl+Z gives the user's image back" "$user" "$(image_state)"
    press_redone "$now" ctrl+y
    gui_check "$what: Ctrl+Y" "$(redone_of "$now")" "$(redone_state)"
    press "$user" ctrl+z
    gui_check "$what: Ctrl+Z after Ctrl+Y" "$user" "$(image_state)"
  else
    # Untouched: Ctrl+Z takes back the user's ellipse, Ctrl+Y gives it again.
    press "$empty_selection" ctrl+z
    gui_check "$what: Ctrl+Z takes back the user's selection" \
      "$empty_selection" "$(image_state)"
    press "$user" ctrl+y
    gui_check "$what: Ctrl+Y" "$user" "$(image_state)"
  fi
  gui_check "$what: no assertion message on Ctrl+Z and Ctrl+Y" "$before_keys" "$(assertions)"

  pencil_drag || gui_fail "cannot draw with the pencil"
  gui_retry "$GUI_STATE_TIMEOUT" test "$(layer_state "$LAYER")" != "$user_layer" || true
  gui_check "$what: a pencil stroke paints" painted \
    "$([[ $(layer_state "$LAYER") != "$user_layer" ]] && echo painted || echo "$(layer_state "$LAYER")")"
  press "$user" ctrl+z
  gui_check "$what: the pencil stroke is undone" "$user" "$(image_state)"
}

click_cancel ()
{
  eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
  xdotool mousemove --window "$WINDOW" $((WIDTH - CANCEL_RIGHT)) $((HEIGHT - 18)) click 1
}

kill_run () { kill -KILL "$RUN_PID"; }

# Whether the run's plug-in has spent SECONDS of processor time.
run_cpu_at_least ()
{
  local ticks
  ticks=$(awk '{ print $14 + $15 }' "/proc/$RUN_PID/stat" 2> /dev/null)
  [[ -n $ticks ]] && awk -v t="$ticks" -v hz="$(getconf CLK_TCK)" -v s="$1" \
    'BEGIN { exit !(t / hz >= s) }'
}

# Waits until the run is well into building its stroke: its plug-in has
# spent BUILDING_CPU seconds of processor time (1 by default; its start
# takes a few hundredths). A fixed wait would find a run on a machine busy
# on every core still starting, and the same moment comes at once on a
# quiet one; this is the same point of the run on either.
wait_building ()
{
  local what=$1 need=${BUILDING_CPU:-1}
  gui_retry "$GUI_TIMEOUT" eval 'run_cpu_at_least "$need" || ! run_going' \
    || gui_fail "$what: the run has not spent $need s building within $GUI_TIMEOUT s"
  run_going || gui_fail "$what: the run ended before it had spent $need s building: make it longer"
}

end_while_building ()
{
  local what=$1 how=$2
  start_run ctrl+f
  wait_building "$what"
  $how
  check_after_end "$what"
  gui_check "$what: the image untouched" "$user" "$(image_state)"
}

# Whether CONDITION... come true in turn, watched by one loop inside the
# Script-Fu server: no round trip to the test between one and the next, in
# which a short final phase on a busy machine could pass unseen.
watch_in_turn ()
{
  local expr="'seen" k conditions=("$@")
  for ((k = $# - 1; k >= 0; k--)); do
    expr="(let loop$k ((i 0))
            (cond (${conditions[k]} $expr)
                  ((< i 200000) (loop$k (+ i 1)))
                  (else 'never)))"
  done
  gui_send "$expr"
}

kill_when ()
{
  local what=$1; shift
  start_run ctrl+f
  if ! watch_in_turn "$@" | grep -q seen; then
    # GIMP answers the watch only between the run's own calls, and on a
    # machine busy on every core the few calls of the final phase can all
    # go by before the watch is answered again: the run has then ended as
    # a whole run ends, and there is nothing to kill.
    run_going || {
      echo "note: $what: the run ended before the watch saw it (a busy machine): no kill this time"
      check_after_end "$what"
      return
    }
    gui_fail "$what: never seen"
  fi
  gui_check "$what: the kill lands while the run is going" killed \
    "$(kill -KILL "$RUN_PID" 2> /dev/null && echo killed || echo "the run had ended")"
  wait_run_end "$GUI_STATE_TIMEOUT"
  gui_check "$what: the run had changed the image" changed \
    "$([[ $(image_state) != "$user" ]] && echo changed || echo "nothing changed")"
  check_after_end "$what"
}

# The stroke drawn on the user's image first, then while a run goes on:
# the same pixels (the run did not clip it).
pencil_during_run ()
{
  local pencil
  pencil_drag || gui_fail "cannot draw with the pencil"
  gui_retry "$GUI_STATE_TIMEOUT" test "$(layer_state "$LAYER")" != "$user_layer" || true
  pencil=$(image_state)
  press "$user" ctrl+z
  start_run ctrl+f
  wait_building "painted during a run"
  pencil_drag || gui_fail "cannot draw with the pencil"
  wait_run_end || gui_fail "the run did not end"
  press "$pencil" ctrl+z
  gui_check "painted during a run: Ctrl+Z takes the run back, the pencil stroke stays" \
    "$pencil" "$(image_state)"
  press "$user" ctrl+z
  gui_check "painted during a run: Ctrl+Z again takes the pencil stroke back" \
    "$user" "$(image_state)"
}

messages_since ()
{
  tail -n +$(($1 + 1)) "$GUI_TMP/gimp.log" | awk '
    joined { print joined " " $0; joined = ""; next }
    /^GIMP-(Error|Warning|Message)|CRITICAL|WARNING/ {
      if (/:$/) joined = $0; else print }'
}

meddle ()
{
  local what=$1 when=$2 action=$3 gone=${4:-} before
  shift $(($# < 4 ? $# : 4))
  new_spiral_image "$@"
  action=$($action)
  before=$(wc -l < "$GUI_TMP/gimp.log")
  start_run ctrl+f
  if [[ $when == building ]]; then
    wait_building "$what"
    gui_send "$action" > /dev/null || gui_fail "$what: cannot meddle"
  else
    watch "$(channel_saved)" "$action" | grep -q seen || gui_fail "$what: never seen"
  fi
  gui_check "$what: the run ends" ended "$(wait_run_end "$GUI_TIMEOUT" && echo ended || echo running)"
  # What GIMP says of the run, all of it, and none in the next one's count.
  gui_log_settled
  MESSAGES=$(messages_since "$before")
  echo "note: $what: GIMP said: ${MESSAGES:-nothing}"
  [[ -z ${MESSAGES_FORGIVEN:-} ]] || MESSAGES=$(grep -v -e "$MESSAGES_FORGIVEN" <<< "$MESSAGES")
  gui_check "$what: at most one message" yes \
    "$( (($(grep -c . <<< "$MESSAGES") <= 1)) && echo yes || echo "$MESSAGES")"
  [[ -z $MESSAGES || -z $gone ]] || gui_check "$what: the message names the $gone" yes \
    "$([[ $MESSAGES == *"$gone"* ]] && echo yes || echo "$MESSAGES")"
  gui_check "$what: the first image as it was" "$user" "$(main_state)"
  gui_check "$what: GIMP answers" 3 "$(gui_send "(+ 1 2)")"
}
