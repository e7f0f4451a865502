# What the undo tests of both GIMPs share (tests/gui/undo.sh and
# tests/gimp3/gui/undo.sh). Source it after gui-lib.sh; the test defines
# signature, save_state and check_state, and sets IMAGE and WINDOW:
#
#   undo_wave                the anchors of the wavy stroke: 13 points from
#                            x = 40 to 160 between y = 42 and 58, each with
#                            its handles, as Script-Fu numbers
#   channels                 the image's channel list
#   press SIGNATURE KEY...   the keys to the image window, then a wait until
#                            the image shows SIGNATURE
#   snapshot NAME            a picture of the image window, NAME.png
#   undo_redo WHAT NAME      Ctrl+Z, then Ctrl+Y, each checked against the
#                            states "before" and "stroked" (signatures in
#                            before and stroked, channel lists in
#                            channels_before and channels_stroked)

undo_wave ()
{
  local wave="" k x y
  for k in $(seq 0 12); do
    x=$((40 + 10 * k)); y=$((k % 2 ? 42 : 58))
    wave+=" $((x - 4)) $y $x $y $((x + 4)) $y"
  done
  echo "$wave"
}

channels ()
{
  gui_send "(gimp-image-get-channels $IMAGE)"
}

# Sends KEYS to the image window and waits until GIMP has handled them,
# that is until the image shows SIGNATURE; the checks that follow say what
# is wrong if it never does. The image window takes keys once it has the
# focus (a click into it would land on its menu bar or canvas).
press ()
{
  local expected=$1; shift
  gui_focus "$WINDOW" && xdotool key --delay 50 "$@" \
    || gui_fail "cannot send $* to the image window"
  gui_retry "$GUI_STATE_TIMEOUT" test "$(signature)" == "$expected" \
    || echo "note: after $*: $(signature), expected $expected"
}

# A picture of the image window for the record. The selection's marching
# ants never hold still, so gui_screenshot would not see it settle: one
# capture, a moment after GIMP has handled the keys, is taken instead.
snapshot ()
{
  sleep 1
  gui_capture "$WINDOW" "$WL_OUT/$1.png" || echo "note: no screenshot $1.png"
}

# Ctrl+Z, then Ctrl+Y, with a picture of the window after each (NAME-undone,
# NAME-redone).
undo_redo ()
{
  local what=$1 name=$2
  press "$before" ctrl+z
  snapshot "$name-undone"
  check_state "$what, Ctrl+Z" before before "$channels_before"
  press "$stroked" ctrl+y
  snapshot "$name-redone"
  check_state "$what, Ctrl+Y" stroked before "$channels_stroked"
}
