#!/usr/bin/env bash
# The dialog in a German GIMP under Xvfb (ctest runs this under
# `in-language de_DE`): its title, labels and buttons are German, as
# tesseract reads them off the picture of the dialog, and it shows and
# reads widths with a decimal comma, while what it keeps is the number
# typed. A run from the menu that is refused says why in German.
#
#   gui_dialog_german.sh 2|3 PLUGIN SCRIPT_FU_CLIENT OUT_DIR
#
# The first argument is the GIMP: 2 for 2.10, 3 for GIMP 3. The picture is
# kept as OUT_DIR/dialog-de.png.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# gui-lib.sh runs its tools in C.UTF-8; GIMP gets the language of the run.
language_lc_all=${LC_ALL-}
gimp=${1:-}
if [[ $gimp == 3 ]]; then
  source "$here/../gimp3/gui/gui3-lib.sh"
  source "$here/../gimp3/gui/wedgeline-gui3.sh"
else
  source "$here/../gui/gui-lib.sh"
  source "$here/../gui/wedgeline-gui.sh"
fi
(($# == 4)) || gui_fail "usage: $0 2|3 PLUGIN SCRIPT_FU_CLIENT OUT_DIR"
shift
[[ -z $language_lc_all ]] || export LC_ALL=$language_lc_all
command -v tesseract > /dev/null || gui_fail "tesseract is not installed (scripts/install-deps test)"
wl_test_start "$@"
out=$WL_OUT

# The texts the dialog shows, German: its own and those of GIMP's widgets in
# it (the preview's toggle, the buttons). "Exponent" is the same word in
# English.
if [[ $gimp == 3 ]]; then
  words=(Startbreite Endbreite Toleranz Füllstil Farbe Muster Linienstil
         Aufsatzstil Verbindungsstil Gehrungslimit Kantenglättung Vorschau
         Hilfe Zurücksetzen Abbrechen OK)
  line_style=alt+l ok=alt+o start=alt+b
  layer_args='"base" 20 20 RGB-IMAGE 100 LAYER-MODE-NORMAL'
  refused_call='(plug-in-wedgeline #:run-mode RUN-INTERACTIVE #:image %s #:drawables (vector %s))'
  refused_message='Das Bild hat keinen ausgewählten Pfad zum Nachziehen'
else
  words=(Startbreite Endbreite Toleranz Füllstil Farbe Muster Linienstil
         Aufsatzstil Verbindungsstil Gehrungslimit Kantenglättung Vorschau
         Hilfe Zurücksetzen Abbrechen OK)
  line_style=alt+l ok=alt+o start=alt+s
  layer_args='20 20 RGB-IMAGE "base" 100 LAYER-MODE-NORMAL'
  refused_call='(plug-in-wedgeline RUN-INTERACTIVE %s %s 0 0 0 0 0 0 0 0 0)'
  refused_message='Das Bild hat keinen aktiven Pfad zum Nachziehen.'
fi

wl_new_image
wl_open_dialog "$WL_IMAGE" "$WL_LAYER" "$out/run"
gui_key "$WL_WINDOW" "$line_style"
gui_screenshot "$WL_WINDOW" "$out/dialog-de.png" || gui_fail "no picture of the dialog"
gui_check "the dialog's title" Wedgeline "$(xdotool getwindowname "$WL_WINDOW")"

# Read at four times the size, black on white, cut at three greys (a text
# on a lighter button, a greyed one): what one reading misses, another has.
: > "$out/ocr.txt"
for grey in 50 60 70; do
  convert "$out/dialog-de.png" -colorspace gray -negate -resize 400% -threshold "$grey%" \
          "$out/ocr-$grey.png"
  # One thread: tesseract's OpenMP threads spin for cores that a busy
  # machine does not give them, and a reading then takes minutes.
  OMP_THREAD_LIMIT=1 tesseract "$out/ocr-$grey.png" "$out/ocr-$grey" -l deu > /dev/null 2>&1 \
    || gui_fail "tesseract failed"
  cat "$out/ocr-$grey.txt" >> "$out/ocr.txt"
done
missing=()
for word in "${words[@]}"; do
  grep -qw -- "$word" "$out/ocr.txt" || missing+=("$word")
done
gui_check "German texts in the dialog (tesseract read: $(tr '\n' ' ' < "$out/ocr-60.txt"))" \
  "" "${missing[*]}"
gui_check "the exponent shown with a decimal comma" yes \
  "$(grep -q '4,00' "$out/ocr.txt" && echo yes || echo no)"

# 12,5 typed into the start width is 12.5.
wl_edit "$WL_WINDOW" "$start" 12,5
if [[ $gimp == 3 ]]; then
  wl_finish_dialog "$WL_WINDOW" "$out/run" "(#t)" "$ok"
  gui_check "12,5 typed: the start width kept" 12.5 "$(wl_stored | cut -d' ' -f1)"
else
  wl_finish_dialog "$WL_WINDOW" "$out/run" "$ok"
  gui_check "12,5 typed: the start width kept" 12.5 "$(wl_stored_block | cut -d' ' -f1)"
fi
# A run that is refused says why in German: one on an image without a
# path, as the menu entry makes it.
answer=$(gui_send "(let* ((image (car (gimp-image-new 20 20 RGB)))
                          (layer (car (gimp-layer-new image $layer_args))))
                     (gimp-image-insert-layer image layer 0 0)
                     $(printf "$refused_call" image layer))" 2>&1)
gui_check "a refused run's message (GIMP answered: $answer)" yes \
  "$(grep -q "$refused_message" <<< "$answer" && echo yes || echo no)"
gui_summary
