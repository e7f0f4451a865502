#!/usr/bin/env bash
# A run whose image, path or layer goes away under it ends soundly, in the
# real GIMP 3 under Xvfb. Each on an image of its own, while a run started
# from the image window goes on, a second of its processor time in (the
# stroke being built) and in the final phase (as soon as the run has saved
# the user's selection):
#   - the image is closed (its display deleted, which deletes the image),
#   - the path is deleted,
#   - one of three selected paths is deleted,
#   - one of two selected layers is deleted.
# The run ends with one clear message (and the image as it was, but for a
# copy of the selection the run had saved), or, where it had read what it
# needs, strokes in full on what is left without a word; the paths and
# layers left stay selected; another open image stays as it was, and GIMP
# answers. It is done as a user does, from outside the run: the Script-Fu
# server is free to close or delete at a moment that the image shows.
#   meddled.sh PLUGIN SCRIPT_FU_CLIENT OUT_DIR
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/gui3-lib.sh"
source "$here/wedgeline-gui3.sh"
source "$here/runs-lib.sh"

GUI_TOTAL_TIMEOUT=${GUI_TOTAL_TIMEOUT:-840}
wl_test_start "$@"

# The first image, stroked through the dialog and undone: it stays open
# through the rest, and the layer of every complete run must look as its
# stroked one did.
wl_set_stored "$runs_settings"
new_spiral_image
main_image=$IMAGE main_layers=$LAYERS main_selection=$SELECTION
user=$(image_state)
user_layer=$(layer_state "$LAYERS")
user_selection=$(selection_state)
start_run ctrl+alt+w
dialog=$(gui_wait_window Wedgeline) || gui_fail "the Wedgeline dialog did not open"
gui_key "$dialog" alt+o || gui_fail "cannot press OK"
wait_run_end || gui_fail "the run did not end"
stroked_layer=$(layer_state "$LAYERS")
gui_check "a complete run paints" different \
  "$([[ $stroked_layer != "$user_layer" ]] && echo different || echo "$stroked_layer")"
press "$user" ctrl+z
gui_check "a complete run: Ctrl+Z" "$user" "$(image_state)"
main_state ()
{
  local IMAGE=$main_image LAYERS=$main_layers SELECTION=$main_selection
  image_state
}

# Either the run failed, said so and left the layers white, or it stroked
# them in full without a word; the selection is the user's either way, and
# undo is enabled. KEPT_PATHS and KEPT_LAYERS are the paths and layers left,
# which stay selected. A run that had read its paths (READ given) must
# stroke in full.
check_outcome ()
{
  local what=$1 read=${2:-} layer outcome=stroked expected=stroked
  [[ -z $MESSAGES ]] || outcome=failed
  [[ -z $MESSAGES || -n $read ]] || expected=failed
  for layer in $KEPT_LAYERS; do
    outcome+=" | $(layer_state "$layer")"
    expected+=" | $([[ $expected == failed* ]] && echo "$user_layer" || echo "$stroked_layer")"
  done
  gui_check "$what: an error and the layers untouched, or the whole stroke" \
    "$expected | $user_selection" "$outcome | $(selection_state)"
  gui_check "$what: the paths left stay selected" "$(sorted $KEPT_PATHS)" \
    "$(sorted $(gui_send "(gimp-image-get-selected-paths $IMAGE)" | wl_numbers))"
  gui_check "$what: the layers left stay selected" "$(sorted $KEPT_LAYERS)" \
    "$(sorted $(gui_send "(gimp-image-get-selected-layers $IMAGE)" | wl_numbers))"
  gui_check "$what: undo is enabled" "(1)" \
    "$(gui_send "(gimp-image-undo-is-enabled $IMAGE)" | sed 's/#t/1/')"
}

sorted () { printf '%s\n' "$@" | sort -n | paste -sd ' '; }

# The image may go between any two of the run's calls. GIMP 3.0.4 asserts
# about the image when it is asked to add the run's temporary channel to an
# image that has just gone, before it refuses the call; the host asks for the
# image right before: what is left is a race that it cannot rule out, and the
# assertion it may show is forgiven. So is libgimp's warning, on the
# plug-in's own output, that GIMP had already closed the plug-in's pipe when
# the plug-in flushed it on its way out after the run's one message (seen
# once in some two dozen runs, with the image closed while the stroke was
# built): nothing a user is shown.
close_image () { echo "(gimp-display-delete $DISPLAY_ID)"; }
MESSAGES_FORGIVEN="Gimp-Core-CRITICAL: gimp_image_is_hidden_item: assertion 'GIMP_IS_IMAGE (image)' failed
LibGimp-WARNING .*gimp_flush(): error: Broken pipe"
for when in building final; do
  meddle "image closed ($when)" $when close_image image
  gui_check "image closed ($when): the image is gone, no other is left" "(#($main_image))" \
    "$(gui_send "(gimp-get-images)")"
done
MESSAGES_FORGIVEN=

# The path, or the lowest of three in the Paths dialog (the one the run
# reads last), and the lower of two layers (the one painted last). In the
# final phase the run has read its paths.
delete_path () { echo "(gimp-image-remove-path $IMAGE $(cut -d' ' -f$deleted <<< "$PATHS"))"; }
delete_layer () { echo "(gimp-image-remove-layer $IMAGE $(cut -d' ' -f2 <<< "$LAYERS"))"; }
for when in building final; do
  read=
  [[ $when == building ]] || read=read
  deleted=1
  meddle "path deleted ($when)" $when delete_path path
  KEPT_PATHS= KEPT_LAYERS=$LAYERS
  check_outcome "path deleted ($when)" $read

  deleted=3
  meddle "one path of three deleted ($when)" $when delete_path path 3
  KEPT_PATHS=$(cut -d' ' -f1,2 <<< "$PATHS") KEPT_LAYERS=$LAYERS
  check_outcome "one path of three deleted ($when)" $read

  meddle "one layer of two deleted ($when)" $when delete_layer Layer 1 2
  KEPT_PATHS=$PATHS KEPT_LAYERS=$(cut -d' ' -f1 <<< "$LAYERS")
  check_outcome "one layer of two deleted ($when)"
done

gui_summary
