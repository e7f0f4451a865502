# Wedgeline's own helpers for the GIMP 3 dialog tests, on top of gui3-lib.sh.
# Source both; they take wl_test_start, wl_numbers and wl_edit from the 2.10
# tests' wedgeline-gui.sh and define the rest for GIMP 3 (named arguments,
# paths, last values kept in a file of the profile):
#
#   wl_new_image [UNIT XRES YRES]
#                            a white 200x100 image whose one selected path
#                            crosses it at y = 50 from x = 20 to 180; sets
#                            WL_IMAGE and WL_LAYER
#   wl_svg_image WIDTH HEIGHT SVG [SELECT]
#                            a white image whose selected paths are those of
#                            the SVG file, SELECT a Script-Fu call run on
#                            `image` (a selection, say), clean when made;
#                            sets WL_IMAGE and WL_LAYER
#   wl_open_dialog IMAGE LAYER OUT
#                            the plug-in run interactively (answer in OUT);
#                            sets WL_WINDOW to the dialog's window
#   wl_finish_dialog WINDOW OUT ANSWER KEY...
#                            the keys that end the dialog; fails the script
#                            unless the run then answers ANSWER ("(#t)" for a
#                            stroke, "(#f)" for a cancelled run)
#   wl_reset WINDOW initial|factory
#                            the dialog's Reset menu: back to the values it
#                            opened with, or to the defaults
#   wl_stored                the settings GIMP keeps for the next run, as
#                            "width_start width_end exponent tolerance fill
#                            cap join miter_limit antialiased" ("10 2 4 0.5
#                            color butt miter 10 yes"), or "none"
#   wl_set_stored NINE-VALUES [UNIT]
#                            keeps those for the next run, the width entries'
#                            unit too (default pixels), for runs on images
#                            made afterwards
#   wl_stroke IMAGE LAYER NINE-VALUES
#                            the plug-in run non-interactively
#   wl_edit_settings WINDOW FROM TO
#                            edits the open dialog, its line style unfolded,
#                            from the nine values FROM it shows to TO
#   wl_expanded_picture PNG  the dialog unfolded, the focus on the exponent
#   wl_check_stroke_as_kept WHAT
#                            the stroke of the confirmed dialog on WL_IMAGE
#                            against a non-interactive run with what GIMP
#                            kept (on a new image, WL_IMAGE then)
#   wl_pixel LAYER X Y       "R G B"
#   wl_untouched LAYER       "untouched" while the layer is plain white
#   wl_save_png IMAGE FILE

source "$gui3_here/../../gui/wedgeline-gui.sh"

WL_DEFAULTS="10 2 4 0.5 color butt miter 10 yes"
# Every setting off its default, every choice off its first.
WL_OFF_DEFAULTS="30 5 2.5 1.25 pattern round bevel 20 no"
WL_SETTINGS=(width-start width-end exponent tolerance fill cap join
             miter-limit antialiased)

wl_last_file ()
{
  echo "$GIMP3_DIRECTORY/plug-in-settings/GimpProcedureConfigRun-$WL_PROC.last"
}

wl_new_image ()
{
  local units= ids
  (($# == 3)) && units="(gimp-image-set-unit image $1)
                       (gimp-image-set-resolution image $2 $3)"
  ids=$(gui_send "
    (let* ((image (car (gimp-image-new 200 100 RGB)))
           (layer (car (gimp-layer-new image \"Background\" 200 100 RGB-IMAGE
                                       100 LAYER-MODE-NORMAL)))
           (path  (car (gimp-path-new image \"Path\"))))
      (gimp-image-insert-layer image layer 0 0)
      (gimp-drawable-fill layer FILL-WHITE)
      (gimp-image-insert-path image path 0 0)
      (gimp-path-stroke-new-from-points
        path 0 #(20 50 20 50 20 50 180 50 180 50 180 50) FALSE)
      (gimp-image-set-selected-paths image (vector path))
      $units
      (list image layer))") || gui_fail "cannot make a test image"
  read -r WL_IMAGE WL_LAYER < <(wl_numbers <<< "$ids")
}

wl_svg_image ()
{
  local width=$1 height=$2 svg=$3 select=${4:-} ids
  ids=$(gui_send "
    (let* ((image (car (gimp-image-new $width $height RGB)))
           (layer (car (gimp-layer-new image \"Background\" $width $height RGB-IMAGE
                                       100 LAYER-MODE-NORMAL)))
           (paths (car (gimp-image-import-paths-from-file image \"$svg\" TRUE FALSE))))
      (gimp-image-insert-layer image layer 0 0)
      (gimp-drawable-fill layer FILL-WHITE)
      (gimp-image-set-selected-paths image paths)
      $select
      (gimp-image-clean-all image)
      (list image layer))") || gui_fail "cannot make an image with the paths of $svg"
  read -r WL_IMAGE WL_LAYER < <(wl_numbers <<< "$ids")
}

wl_open_dialog ()
{
  local image=$1 layer=$2 out=$3
  gui_send_bg "$out" \
    "($WL_PROC #:run-mode RUN-INTERACTIVE #:image $image #:drawables (vector $layer))"
  WL_WINDOW=$(gui_wait_window Wedgeline) || {
    cat "$out" "$GUI_TMP/gimp.log" >&2
    gui_fail "the Wedgeline dialog did not open"
  }
}

wl_finish_dialog ()
{
  local window=$1 out=$2 answer=$3; shift 3
  gui_key "$window" "$@" || gui_fail "cannot send $* to the dialog"
  gui_wait_bg "$out" || { cat "$out" >&2; gui_fail "the run did not end after $*"; }
  [[ $(cat "$out") == "$answer" ]] \
    || gui_fail "the run answered $(cat "$out") after $*, not $answer"
  gui_wait_gone "$window" || gui_fail "the dialog stayed open after $*"
}

wl_stored ()
{
  local file
  file=$(wl_last_file)
  [[ -f $file ]] || { echo none; return; }
  local name values=()
  for name in "${WL_SETTINGS[@]}"; do
    values+=("$(sed -n "s/^($name \"\{0,1\}\([^\")]*\)\"\{0,1\})\$/\1/p" "$file")")
  done
  echo "${values[*]}"
}

# GIMP 3 keeps the last values on the image too, and those of the image come
# first: the values written here reach runs on images made afterwards.
wl_set_stored ()
{
  local -a values
  read -r -a values <<< "$1"
  local unit=${2:-pixels} i
  {
    echo "# settings"
    for i in "${!WL_SETTINGS[@]}"; do
      case ${WL_SETTINGS[i]} in
        fill|cap|join) echo "(${WL_SETTINGS[i]} \"${values[i]}\")" ;;
        *)             echo "(${WL_SETTINGS[i]} ${values[i]})" ;;
      esac
    done
    echo "(width-unit $unit)"
    echo "# end of settings"
  } > "$(wl_last_file)"
}

wl_stroke ()
{
  local -a v
  read -r -a v <<< "$3"
  local aa=FALSE
  [[ ${v[8]} == yes ]] && aa=TRUE
  gui_send "($WL_PROC #:run-mode RUN-NONINTERACTIVE #:image $1 #:drawables (vector $2)
             #:width-start ${v[0]} #:width-end ${v[1]} #:exponent ${v[2]}
             #:tolerance ${v[3]} #:fill \"${v[4]}\" #:cap \"${v[5]}\"
             #:join \"${v[6]}\" #:miter-limit ${v[7]} #:antialiased $aa)" > /dev/null \
    || gui_fail "non-interactive run with $3 failed"
}

wl_pixel ()
{
  gui_send "(gimp-drawable-get-pixel $1 $2 $3)" | wl_numbers
}

wl_save_png ()
{
  gui_send "(file-png-export #:run-mode RUN-NONINTERACTIVE #:image $1 #:file \"$2\")" > /dev/null \
    || gui_fail "cannot save $2"
}

# The Reset button opens a popover of two items; a click anywhere would
# close it, so its keys go without gui_key's click.
wl_reset ()
{
  local window=$1 which=$2
  gui_key "$window" alt+r || gui_fail "cannot press Reset"
  sleep 0.5
  case $which in
    initial) xdotool key --delay 100 Return ;;
    factory) xdotool key --delay 100 Down Return ;;
  esac
}

# As many Right keys as the position of the nick NICK among the choices
# that follow it.
wl_rights_to ()
{
  local nick=$1 n keys=(); shift
  for n in "$@"; do
    [[ $n == "$nick" ]] && { echo "${keys[*]}"; return; }
    keys+=(Right)
  done
  gui_fail "no button for $nick"
}

# Edits the open dialog, its line style unfolded, from the nine values FROM
# (as wl_stored prints them) that it shows to the nine values TO. A row of
# icons' mnemonic focuses its first button, from which Right goes on and
# Space picks; the fill's mnemonic focuses the radio button that is on, and
# the arrows pick the other; the check button's mnemonic flips it.
wl_edit_settings ()
{
  local window=$1
  local -a from to
  read -r -a from <<< "$2"
  read -r -a to <<< "$3"
  wl_edit "$window" alt+w "${to[0]}"
  wl_edit "$window" alt+e "${to[1]}"
  wl_edit "$window" alt+x "${to[2]}"
  wl_edit "$window" alt+t "${to[3]}"
  if [[ ${to[4]} != "${from[4]}" ]]; then
    if [[ ${to[4]} == pattern ]]; then gui_key "$window" alt+f Down
    else gui_key "$window" alt+f Up; fi
  fi
  gui_key "$window" alt+p $(wl_rights_to "${to[5]}" butt round square) space
  gui_key "$window" alt+j $(wl_rights_to "${to[6]}" miter round bevel) space
  wl_edit "$window" alt+m "${to[7]}"
  [[ ${to[8]} != "${from[8]}" ]] && gui_key "$window" alt+a
  return 0
}

# The dialog with its line style unfolded and the focus on the exponent,
# as a picture.
wl_expanded_picture ()
{
  gui_key "$WL_WINDOW" alt+i alt+x
  gui_screenshot "$WL_WINDOW" "$1" || gui_fail "no picture $1"
}

# The stroke of a confirmed dialog against a non-interactive run with the
# settings GIMP kept.
wl_check_stroke_as_kept ()
{
  local what=$1 kept
  kept=$(wl_stored)
  wl_save_png "$WL_IMAGE" "$WL_OUT/dialog-stroke.png"
  wl_new_image
  wl_stroke "$WL_IMAGE" "$WL_LAYER" "$kept"
  wl_save_png "$WL_IMAGE" "$WL_OUT/kept-stroke.png"
  gui_check "$what: the stroke is the one of the kept settings" 0 \
    "$(gui_pixels_differing "$WL_OUT/dialog-stroke.png" "$WL_OUT/kept-stroke.png")"
}

