# Wedgeline's own helpers for the GUI tests, on top of gui-lib.sh. Source
# both; gui_start must have run before any of these.
#
#   wl_test_start PLUGIN SCRIPT_FU_CLIENT OUT_DIR
#                            a test script's start: GIMP running with the
#                            plug-in, the foreground colour WL_FOREGROUND,
#                            WL_OUT the emptied folder for its results
#   wl_new_image [UNIT XRES YRES]
#                            a white 200x100 image whose active path crosses
#                            it at y = 50 from x = 20 to 180; sets
#                            WL_IMAGE and WL_LAYER
#   wl_open_dialog IMAGE LAYER OUT
#                            the plug-in run interactively (answer in OUT);
#                            sets WL_WINDOW to the dialog's window
#   wl_finish_dialog WINDOW OUT KEY...
#                            the keys that end the dialog; fails the script
#                            unless the run then ends with success
#   wl_edit WINDOW MNEMONIC TEXT
#                            types TEXT into the field of the label's
#                            mnemonic (e.g. alt+x) and leaves it with Tab
#   wl_stored_block          the stored settings as nine numbers
#                            "width_start width_end exponent tolerance fill
#                            cap join miter_limit antialiased", or "none"
#   wl_set_stored_block NINE-NUMBERS
#   wl_stroke IMAGE LAYER NINE-NUMBERS
#                            the plug-in run non-interactively
#   wl_pixel LAYER X Y       "R G B"
#   wl_untouched LAYER       "untouched" while the layer is plain white
#   wl_save_png IMAGE LAYER FILE

WL_PROC=plug-in-wedgeline
WL_DEFAULTS="10 2 4 0.5 0 0 0 10 1"
WL_FOREGROUND="200 30 40"
# A point on the path halfway along, where every default stroke covers it.
WL_CENTRE="100 50"

wl_test_start ()
{
  (($# == 3)) || gui_fail "usage: $0 PLUGIN SCRIPT_FU_CLIENT OUT_DIR"
  WL_OUT=$3
  mkdir -p "$WL_OUT"
  rm -f "$WL_OUT"/*.png
  gui_start "$1" "$2"
  gui_send "(gimp-context-set-foreground '($WL_FOREGROUND))" > /dev/null \
    || gui_fail "cannot set the foreground colour"
}

# The numbers in a Script-Fu answer, blank-separated.
wl_numbers ()
{
  grep -oE -- '-?[0-9]+(\.[0-9]+)?' | paste -sd ' '
}

wl_new_image ()
{
  local units= ids
  # A new image measures in inches at 72 ppi unless told otherwise.
  (($# == 3)) && units="(gimp-image-set-unit image $1)
                       (gimp-image-set-resolution image $2 $3)"
  ids=$(gui_send "
    (let* ((image (car (gimp-image-new 200 100 RGB)))
           (layer (car (gimp-layer-new image 200 100 RGB-IMAGE \"Background\"
                                       100 LAYER-MODE-NORMAL)))
           (path  (car (gimp-vectors-new image \"Path\"))))
      (gimp-image-insert-layer image layer 0 0)
      (gimp-drawable-fill layer FILL-WHITE)
      (gimp-image-insert-vectors image path 0 0)
      (gimp-vectors-stroke-new-from-points
        path 0 12 #(20 50 20 50 20 50 180 50 180 50 180 50) FALSE)
      (gimp-image-set-active-vectors image path)
      $units
      (list image layer))") || gui_fail "cannot make a test image"
  read -r WL_IMAGE WL_LAYER < <(wl_numbers <<< "$ids")
}

wl_open_dialog ()
{
  local image=$1 layer=$2 out=$3
  # Script-Fu insists on all twelve arguments; an interactive run ignores
  # the nine settings.
  gui_send_bg "$out" "($WL_PROC RUN-INTERACTIVE $image $layer 0 0 0 0 0 0 0 0 0)"
  WL_WINDOW=$(gui_wait_window Wedgeline) || {
    cat "$out" "$GUI_TMP/gimp.log" >&2
    gui_fail "the Wedgeline dialog did not open"
  }
}

wl_finish_dialog ()
{
  local window=$1 out=$2; shift 2
  gui_key "$window" "$@" || gui_fail "cannot send $* to the dialog"
  gui_wait_bg "$out" || { cat "$out" >&2; gui_fail "the run did not end after $*"; }
  [[ $(cat "$out") == "(#t)" ]] || gui_fail "the run did not succeed: $(cat "$out")"
  gui_wait_gone "$window" || gui_fail "the dialog stayed open after $*"
}

wl_edit ()
{
  local window=$1 mnemonic=$2 text=$3
  gui_key "$window" "$mnemonic" ctrl+a && gui_type "$window" "$text" \
    && gui_key "$window" Tab
}

wl_stored_block ()
{
  local answer
  answer=$(gui_send "(gimp-procedural-db-get-data \"$WL_PROC\")" 2> /dev/null) \
    || { echo none; return; }
  # The 64-byte block: doubles at 0, 8, 16, 24, ints at 32, 36, 40, a double
  # at 48 and an int at 56; the padding words at 44 and 60 must be zero.
  wl_numbers <<< "$answer" | perl -ne '
    my @b = split;
    my $size = shift @b;
    if ($size != 64 || @b != 64) { print "block of $size bytes\n"; exit }
    my $block = pack "C*", @b;
    my ($pad1, $pad2) = unpack "x44 l x12 l", $block;
    if ($pad1 || $pad2) { print "padding $pad1 $pad2\n"; exit }
    print join(" ", map { sprintf "%.10g", $_ } unpack "d4 l3 x4 d l", $block), "\n"'
}

wl_set_stored_block ()
{
  local bytes
  bytes=$(perl -e 'print join " ", unpack "C*", pack "d4 l3 x4 d l x4", @ARGV' $1)
  gui_send "(gimp-procedural-db-set-data \"$WL_PROC\" 64 #($bytes))" > /dev/null \
    || gui_fail "cannot store a settings block"
}

wl_stroke ()
{
  gui_send "($WL_PROC RUN-NONINTERACTIVE $1 $2 $3)" > /dev/null \
    || gui_fail "non-interactive run with $3 failed"
}

wl_pixel ()
{
  gui_send "(gimp-drawable-get-pixel $1 $2 $3)" | wl_numbers | cut -d' ' -f2-
}

wl_untouched ()
{
  # Mean and standard deviation of the value channel: 255 and 0 for white.
  local stats
  stats=$(gui_send "(gimp-drawable-histogram $1 HISTOGRAM-VALUE 0.0 1.0)" \
            | wl_numbers | cut -d' ' -f1,2)
  if [[ $stats == "255.0 0.0" ]]; then echo untouched; else echo "mean, std dev: $stats"; fi
}

wl_save_png ()
{
  gui_send "(file-png-save-defaults RUN-NONINTERACTIVE $1 $2 \"$3\" \"$3\")" > /dev/null \
    || gui_fail "cannot save $3"
}
