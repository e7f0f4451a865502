#!/usr/bin/env bash
# The end of a run confirmed in the dialog, in the real GIMP 3 under Xvfb:
# started from the image window (a shortcut), OK pressed on a spiral of
# 150,000 anchors (a run of seconds), three times: while the run goes its
# progress bar is in the window's status bar; once it has ended the bar is
# gone, the plug-in's process has ended and no Wedgeline dialog is up.
#   dialog_run_end.sh PLUGIN SCRIPT_FU_CLIENT OUT_DIR
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/gui3-lib.sh"
source "$here/wedgeline-gui3.sh"
source "$here/runs-lib.sh"

GUI_TOTAL_TIMEOUT=${GUI_TOTAL_TIMEOUT:-840}
wl_test_start "$@"
out=$WL_OUT

wl_set_stored "$runs_settings"
new_spiral_image
eval "$(xdotool getwindowgeometry --shell "$WINDOW")"

# The progress bar: a row of the status bar, its done part in the default
# theme's grey 0x646464, the rest 0x282828 (as interrupted.sh reads it);
# "none" when neither is there.
progress_row=$((HEIGHT - 7))
bar_shown ()
{
  import -window "$WINDOW" -crop "${WIDTH}x1+0+$progress_row" +repage -depth 8 txt:- 2> /dev/null \
    | awk 'NR > 1 { print $3 }' | uniq -c \
    | awk '$1 >= 3 && ($2 == "#646464" || $2 == "#282828") { bar += $1 }
           END { print (bar > 20 ? "shown" : "none") }'
}
bar_gone () { [[ $(bar_shown) == none ]]; }

for run in 1 2 3; do
  start_run ctrl+alt+w
  dialog=$(gui_wait_window Wedgeline) || gui_fail "run $run: the Wedgeline dialog did not open"
  gui_key "$dialog" alt+o || gui_fail "cannot press OK"
  seen=none
  while run_going; do
    [[ $seen == shown ]] || seen=$(bar_shown)
  done
  gui_check "run $run: its progress bar is shown while it goes" shown "$seen"
  gui_check "run $run: once it has ended the progress bar is gone" yes \
    "$(gui_retry "$GUI_STATE_TIMEOUT" bar_gone && echo yes || echo "still shown")"
  gui_check "run $run: no Wedgeline dialog is up after it" "" \
    "$(xdotool search --onlyvisible --name '^Wedgeline$' 2> /dev/null)"
  window_keys ctrl+z || gui_fail "cannot undo run $run"
done
gui_check "no plug-in crashed" 0 "$(grep -ci 'crash' "$GUI_TMP/gimp.log")"
gui_summary
