# Drives the real GIMP 3 (the GUI build) under Xvfb for the GIMP 3 dialog
# tests. Source it: it takes every helper of the 2.10 tests' gui-lib.sh
# (requests, windows, keys, pictures, checks, clean-up) and starts GIMP 3
# instead of GIMP 2.10:
#
#   gui_start PLUGIN CLIENT   start Xvfb and GIMP 3 with a temporary
#                             GIMP3_DIRECTORY, PLUGIN installed as
#                             plug-ins/wedgeline/wedgeline and the Script-Fu
#                             server listening; CLIENT is script_fu_client
#   gui_click WINDOW          focus WINDOW and click into it, away from its
#                             widgets, so that GTK 3 takes keys there
#
# GUI_SHORTCUTS, when set, is the temporary shortcutsrc's list of keyboard
# shortcuts (GIMP 3's menurc), for instance
# '(action "plug-in-wedgeline" "<Primary><Alt>w")'.
#
# With no window manager, keys reach a GTK 3 window only once it has the
# focus and a click; gui_key does both before every key sequence.

gui3_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$gui3_here/../../gui/gui-lib.sh"

gui_start ()
{
  local plugin=$1
  gui_begin "$@"

  # A private profile that sees only our plug-in and the bundled ones the
  # tests need: GIMP starts in seconds. The config version keeps GIMP from
  # greeting a new user with a dialog that would take the keyboard.
  export GIMP3_DIRECTORY=$GUI_TMP/gimp
  local sys_plugins=$GUI_TMP/sys-plug-ins p libdir version
  mkdir -p "$GIMP3_DIRECTORY/plug-ins/wedgeline" \
           "$GIMP3_DIRECTORY/plug-in-settings" "$sys_plugins"
  cp "$plugin" "$GIMP3_DIRECTORY/plug-ins/wedgeline/wedgeline"
  # Its catalogs and its dialog's module, as a user's install has them
  # beside it.
  [[ ! -d $(dirname "$plugin")/locale ]] || cp -r "$(dirname "$plugin")/locale" "$GIMP3_DIRECTORY/plug-ins/wedgeline/"
  [[ ! -f $(dirname "$plugin")/wedgeline-dialog.so ]] || cp "$(dirname "$plugin")/wedgeline-dialog.so" "$GIMP3_DIRECTORY/plug-ins/wedgeline/"
  libdir=$(pkg-config --variable=gimplibdir gimp-3.0) || gui_fail "no gimp-3.0.pc"
  version=$(gimp-console-3.0 --version | sed -n 's/.*version \([0-9.]*\).*/\1/p')
  for p in script-fu script-fu-server file-png; do
    ln -s "$libdir/plug-ins/$p" "$sys_plugins/$p"
  done
  cat > "$GIMP3_DIRECTORY/gimprc" <<EOG
(plug-in-path "$GIMP3_DIRECTORY/plug-ins:$sys_plugins")
(config-version "$version")
(show-tips no)
(show-welcome-dialog no)
(restore-session no)
(save-session-info no)
(save-device-status no)
(check-updates no)
${GUI_GIMPRC_EXTRA:-}
EOG
  [[ -z ${GUI_SHORTCUTS:-} ]] \
    || printf '(file-version 1)\n%s\n' "$GUI_SHORTCUTS" \
         > "$GIMP3_DIRECTORY/shortcutsrc"

  gui_start_xvfb

  GUI_PORT=$("$GUI_CLIENT" --free-port) || gui_fail "no free port"
  gimp-3.0 --new-instance --no-splash --no-fonts --console-messages \
       --batch-interpreter plug-in-script-fu-eval \
       -b "(plug-in-script-fu-server #:run-mode RUN-NONINTERACTIVE #:ip \"127.0.0.1\" #:port $GUI_PORT #:logfile \"$GUI_TMP/server.log\")" \
       > "$GUI_TMP/gimp.log" 2>&1 &
  GUI_GIMP_PID=$!
  gui_wait_server
}

# A click at the window's top left corner, in its border, where no widget
# takes it.
gui_click ()
{
  timeout "$GUI_TIMEOUT" xdotool mousemove --window "$1" 3 3 click 1
}

gui_key ()
{
  local window=$1; shift
  gui_focus "$window" && gui_click "$window" && xdotool key --delay 50 "$@"
}

gui_type ()
{
  gui_focus "$1" && xdotool type --delay 30 "$2"
}

