#!/usr/bin/env bash
# A run that is ended before it is done leaves the image sound, in the real
# GIMP 3 under Xvfb. On a large image in a display, with an ellipse selected
# and a path of many anchors (a run of a few seconds), runs started from the
# image window are
#   - cancelled with the Cancel button of the window's progress bar while
#     the stroke is being built,
#   - killed with SIGKILL while the stroke is being built,
#   - killed with SIGKILL in the final phase, just after the run has saved
#     the user's selection, and again just after it has selected the stroke
#     (the only phase that touches the image; GIMP then closes the undo
#     group the run left open).
# After each: undo is still enabled; the pixels are the user's or the whole
# stroke, never part of it; the selection, the channels, the paths and the
# selected paths and layers are the user's, at most one Ctrl+Z away; Ctrl+Z
# and Ctrl+Y in the window work without an assertion message from GIMP; a
# pencil stroke drawn in the window can be undone. Then a new run strokes as
# the first one did, its progress bar rising on the way, and a pencil
# stroke drawn in the window while a run is going is painted in full and
# stays an undo step of its own.
#   interrupted.sh PLUGIN SCRIPT_FU_CLIENT OUT_DIR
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
LAYER=$LAYERS

user=$(image_state)
user_layer=$(layer_state "$LAYER")
user_selection=$(selection_state)
assertions_at_start=$(assertions)
gui_check "the test image: a white layer" "255.0 0.0 255.0" "$user_layer"

# A run to the end, through the dialog: the picture every complete run
# must give.
start_run ctrl+alt+w
dialog=$(gui_wait_window Wedgeline) || gui_fail "the Wedgeline dialog did not open"
gui_key "$dialog" alt+o || gui_fail "cannot press OK"
start=$SECONDS
wait_run_end || gui_fail "the run did not end"
echo "note: a complete run took about $((SECONDS - start)) s"
stroked=$(image_state)
stroked_layer=$(layer_state "$LAYER")
gui_check "a complete run paints" different \
  "$([[ $stroked_layer != "$user_layer" ]] && echo different || echo "$stroked_layer")"
gui_check "a complete run keeps the user's selection" "$user_selection" "$(selection_state)"
press "$user" ctrl+z
gui_check "a complete run: Ctrl+Z" "$user" "$(image_state)"

# The state after Ctrl+Z of the ellipse: nothing selected.
window_keys ctrl+z || gui_fail "cannot send ctrl+z to the image window"
gui_retry "$GUI_STATE_TIMEOUT" test "$(selection_state)" != "$user_selection" || true
empty_selection=$(image_state)
press "$user" ctrl+y
gui_check "Ctrl+Y gives the ellipse back" "$user" "$(image_state)"

# Cancel on the progress bar, a second of the run's processor time in, then SIGKILL as far in,
# while the stroke is being built.
CANCEL_RIGHT=45
end_while_building "cancelled from the progress bar" click_cancel
end_while_building "killed while building the stroke" kill_run

# SIGKILL in the final phase: as soon as the image shows that the run has
# saved the user's selection (a new channel), and as soon as it shows the
# stroke selected (the bounds of the spiral within the ellipse).
channel_saved=$(channel_saved)
stroke_selected="(not (equal? (gimp-selection-bounds $IMAGE)
                              '$(gui_send "(gimp-selection-bounds $IMAGE)")))"
kill_when "killed after saving the selection" "$channel_saved"
kill_when "killed after selecting the stroke" "$channel_saved" "$stroke_selected"

# A new run strokes as the first did and is one undo step; its progress bar,
# read from the window's status bar as often as it can be, rises through the
# building of the stroke and never falls back. libgimp passes on at most one
# value in 50 ms and drops the others, the last before a phase that gives
# none among them (the union of a path that overlaps itself many times: the
# bar was seen resting at 0.855 of the stroke's 0.9 through it); the rest of
# the bar fills once the stroke is selected, in the moment before the fill
# ends the run, which a reading on a busy machine (a screenshot each) can
# miss. So the bar is held to most of the stroke's share, 0.8, and 1 is
# noted when seen (the unit tests check that the run gives 0.9, then 1).
# The bar is a row of the status bar, its done part in the
# default theme's grey 0x646464, the rest 0x282828.
progress_row=$((HEIGHT - 7))
bar_fraction ()
{
  import -window "$WINDOW" -crop "${WIDTH}x1+0+$progress_row" +repage -depth 8 txt:- 2> /dev/null \
    | awk 'NR > 1 { print $3 }' | uniq -c \
    | awk '$1 >= 3 && $2 == "#646464" { done += $1 }
           $1 >= 3 && $2 == "#282828" { rest += $1 }
           END { if (done + rest > 0) printf "%.3f\n", done / (done + rest) }'
}
start_run ctrl+f
fractions=()
while run_going; do
  fractions+=("$(bar_fraction)")
done
gui_check "a new run strokes as the first" "$stroked" "$(image_state)"
read -r shown highest falls < <(printf '%s\n' "${fractions[@]}" | awk '
  NF { if (n && $1 < last - 0.01) falls++; if ($1 != last) n++; last = $1;
       if ($1 > highest) highest = $1 }
  END { printf "%d %.3f %d\n", n, highest, falls }')
echo "note: the progress bar was read ${#fractions[@]} times, showing $shown values"
echo "note: the highest value read: $highest"
gui_check "the progress bar rises to most of the stroke's share, 0.8" yes \
  "$(awk -v h="$highest" 'BEGIN { print (h >= 0.8) ? "yes" : h }')"
gui_check "the progress bar never falls back" 0 "$falls"
gui_check "the progress bar rises in steps" yes "$( ((shown >= 5)) && echo yes || echo "$shown values")"
press "$user" ctrl+z
gui_check "a new run: Ctrl+Z" "$user" "$(image_state)"

# A pencil stroke drawn while a run is going.
pencil_during_run

gui_check "no assertion message in all" "$assertions_at_start" "$(assertions)"

gui_summary
