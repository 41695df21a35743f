# Drives the Kavrel window under a virtual display of its own: starts and
# ends the program, pastes exact bytes through the clipboard, presses the
# buttons, finds and dismisses dialogs, and reads the preview back with ZBar.
# Sourced by hostile-input.sh; expects $work (a scratch folder) and $program.

# Places inside the window at 96 pixels per inch; the left panel never moves.
MEMO="100 80"
EDIT="200 174"
GENERATE="141 212"
SAVE="245 212"
PREVIEW_X=345
PREVIEW_Y=1

pid=
main=
log=
launches=0
xvfb_pid=

step() { echo "-- $SECONDS s: $*"; }
fail() {
  echo "FAIL: $*" >&2
  if [ -n "$pid" ] && ! alive; then echo "FAIL: the program has ended" >&2; fi
  [ -n "$log" ] && [ -s "$log" ] && tail -n 40 "$log" | sed 's/^/kavrel: /' >&2
  exit 1
}

# Retries a check a tenth of a second apart, for a minute at most (the
# sanitizer build on a busy machine is slow); poll_long waits five minutes,
# for the megabyte pastes there.
poll_tenths() {
  local tenths=$1 i
  shift
  for ((i = 0; i < tenths; i++)); do
    if "$@"; then return 0; fi
    # Nothing more to wait for once the program has died.
    if [ -n "$pid" ] && ! alive; then return 1; fi
    sleep 0.1
  done
  return 1
}
poll() { poll_tenths 600 "$@"; }
poll_long() { poll_tenths 3000 "$@"; }

# A display of our own: -displayfd lets the server pick a free number, so
# runs beside other virtual displays on the same machine do not collide.
start_display() {
  Xvfb -displayfd 3 -nolisten tcp -screen 0 "$1" -dpi 96 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  poll grep -q '^[0-9]' "$work/display" || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start"; }
  export DISPLAY=":$(head -1 "$work/display")"
}
stop_display() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  xvfb_pid=
}

# Starts the program, after WRAPPER... if given, and waits for its window.
launch() {
  launches=$((launches + 1))
  log="$work/kavrel-$launches.log"
  (cd "$work/cwd" && exec "$@" "$program") >"$log" 2>&1 &
  pid=$!
  main=$(timeout 60 xdotool search --sync --all --onlyvisible --pid "$pid" --name '^Kavrel$' 2>/dev/null | head -1) ||
    true
  [ -n "$main" ] || fail "no window"
}
# A child that has died stays a zombie until waited for; kill -0 would
# still succeed on it.
alive() {
  local stat
  stat=$(cat "/proc/$pid/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  [ "${stat:0:1}" != Z ]
}
# Closes the window as a window manager's close button does and expects a
# clean exit: under the sanitizers a leak makes the status non-zero.
close_program() {
  local status=0
  "$here/../e2e/close-window.py" "$main"
  if ! timeout 60 tail --pid="$pid" -f /dev/null; then
    echo "FAIL: the program does not end after its window is closed" >&2
    return 1
  fi
  wait "$pid" || status=$?
  pid=
  [ "$status" = 0 ] && return 0
  echo "FAIL: the program ended with status $status" >&2
  tail -n 40 "$log" | sed 's/^/kavrel: /' >&2
  return 1
}
kill_program() {
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
}

click() { xdotool mousemove --window "$main" $1 click 1; }
focus() { xdotool windowfocus --sync "$1"; }
focus_main() { focus "$main"; }
geometry() { eval "$(xdotool getwindowgeometry --shell "$main")"; }
has_size() { geometry && [ "${WIDTH}x${HEIGHT}" = "$1x$2" ]; }
# Moves the window to the screen's corner, so that all of it is on the
# screen, and gives it a size; no window manager stands in between.
placed() { has_size "$1" "$2" && [ "$X,$Y" = 0,0 ]; }
place_window() {
  placed "$1" "$2" && return 0
  xdotool windowmove "$main" 0 0 windowsize "$main" "$1" "$2"
  poll placed "$1" "$2" || fail "window not placed at 0,0 with size $1x$2"
}

# Visible windows of the program other than the main window, by name.
dialogs() {
  xdotool search --all --onlyvisible --pid "$pid" --name "${1:-.*}" 2>/dev/null | grep -vx "$main" || true
}
visible() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
gone() { ! visible "$1"; }
transient_for() { xprop -id "$1" WM_TRANSIENT_FOR 2>/dev/null | grep -qi "# $(printf '0x%x' "$2")\$"; }
# The first visible dialog that belongs to window $1; pop-ups such as the
# file chooser's completion list belong to none.
dialog_of() {
  local window
  for window in $(dialogs); do
    if transient_for "$window" "$1"; then
      echo "$window"
      return 0
    fi
  done
  return 1
}
# Answers a dialog with a key (Return: its default button) and waits until it
# has gone.
dismiss() {
  focus "$1"
  xdotool key "${2:-Return}"
  poll gone "$1" || fail "the dialog $1 stays open"
}

# The clipboard, from a file, as TARGET (UTF8_STRING unless given); returns
# once the clipboard serves exactly these bytes, so a paste cannot fetch the
# previous content.
clipboard_serves() { cmp -s <(xclip -selection clipboard -o -t "$2" 2>/dev/null) "$1"; }
put_on_clipboard() {
  local target=${2:-UTF8_STRING}
  xclip -selection clipboard -i -t "$target" <"$1" >/dev/null 2>&1
  poll clipboard_serves "$1" "$target" || fail "the clipboard does not serve $1"
}
# Replaces the memo's text by a paste of file $1 (as target $2). The box is
# emptied by keys first, which take effect at once: a Generate that comes
# before the paste has landed then meets an empty text, never the last one.
set_text() {
  put_on_clipboard "$@"
  focus_main
  click "$MEMO"
  xdotool key ctrl+a BackSpace ctrl+v
}
set_text_string() {
  printf '%s' "$1" >"$work/string"
  set_text "$work/string"
}
set_comment() {
  put_on_clipboard "$@"
  focus_main
  click "$EDIT"
  xdotool key ctrl+a BackSpace ctrl+v
}
clear_comment() {
  focus_main
  click "$EDIT"
  xdotool key ctrl+a BackSpace
}
clear_text() {
  focus_main
  click "$MEMO"
  xdotool key ctrl+a BackSpace
}

# The preview as the screen shows it, into $work/preview.png.
shoot_preview() {
  geometry
  # import turns interactive, waiting for a mouse click, when the window has
  # gone with the program.
  timeout 30 import -window "$main" "$work/window.png" 2>/dev/null
  convert "$work/window.png" -crop "$((WIDTH - 346))x$((HEIGHT - 2))+$PREVIEW_X+$PREVIEW_Y" +repage \
    "$work/preview.png"
}
decode() { zbarimg --nodbus -q --raw -Sdisable -Sqrcode.enable -Sbinary "$1" 2>/dev/null || true; }
# Presses Generate and compares what ZBar reads from the preview with file $1.
preview_decodes_to() {
  click "$GENERATE"
  shoot_preview
  decode "$work/preview.png" >"$work/decoded"
  cmp -s "$work/decoded" "$1"
}
shown() { head -c 60 "$work/decoded" | od -An -c | head -3 | tr -s ' '; }
generate_expecting() {
  poll preview_decodes_to "$1" || fail "the preview decodes to: $(shown)"
}
white() { [ "$(convert "$1" -format '%[fx:minima]' info:)" = 1 ]; }
preview_is_white() { shoot_preview && white "$work/preview.png"; }
# The comment's strip at the top of the preview has ink in it.
comment_strip_has_ink() {
  convert "$work/preview.png" -crop "$((WIDTH - 346))x14+0+0" +repage "$work/strip.png"
  ! white "$work/strip.png"
}

# Presses Generate until the message that the text is too long shows: a
# dialog of the program named like the window and transient for it. It must
# be the only one; it is dismissed, and the preview must then be white.
too_long_message=
too_long_message_shown() {
  click "$GENERATE"
  too_long_message=$(dialogs '^Kavrel$' | head -1)
  [ -n "$too_long_message" ]
}
expect_too_long_message() {
  # A long line without a break is laid out for a long time before the
  # window takes the click.
  poll_long too_long_message_shown || fail "no message about the text's length"
  transient_for "$too_long_message" "$main" || fail "the message is not a dialog of the window"
  [ "$(dialogs | wc -l)" = 1 ] || fail "more than one dialog: $(dialogs | tr '\n' ' ')"
  dismiss "$too_long_message"
  poll preview_is_white || fail "the preview is not white after the too-long text"
}

# The error report: a dialog named "Error"; Return chooses to go on.
expect_error_report() {
  local error
  poll eval '[ -n "$(dialogs "^Error\$")" ]' || fail "no error report"
  error=$(dialogs '^Error$' | head -1)
  transient_for "$error" "$main" || fail "the error report is not a dialog of the window"
  dismiss "$error"
}

# Opens the save dialog and returns its window in $save_dialog.
save_dialog=
open_save_dialog() {
  focus_main
  click "$SAVE"
  poll eval 'save_dialog=$(dialogs "^Save picture\$" | head -1); [ -n "$save_dialog" ]' || fail "no save dialog"
  focus "$save_dialog"
}
# Saves through the real file chooser, typing Name as a user does.
save_as() {
  open_save_dialog
  xdotool key ctrl+a
  xdotool type --delay 10 "$1"
  xdotool key Return
}
# Saves under a name pasted into the chooser: typed keys lose letters that
# the keyboard map lacks when the program is slow to read them. The clipboard
# serves two requests, our check and the chooser's paste, and then ends; once
# it has ended the name has reached the chooser, ahead of the Return key.
save_as_pasted() {
  local server
  printf '%s' "$1" >"$work/name"
  xclip -selection clipboard -i -quiet -loops 2 <"$work/name" >/dev/null 2>&1 &
  server=$!
  poll clipboard_serves "$work/name" UTF8_STRING || fail "the clipboard does not serve the name"
  open_save_dialog
  xdotool key ctrl+a ctrl+v
  timeout 60 tail --pid="$server" -f /dev/null || fail "the chooser did not fetch the pasted name"
  xdotool key Return
}

# After every case: the program runs, no dialog is left open, and a Generate
# of a short text repaints the preview to a symbol that ZBar reads.
cases=0
still_responsive() {
  alive || fail "the program has ended"
  [ -z "$(dialogs)" ] || fail "dialogs left open: $(dialogs | tr '\n' ' ')"
  printf 'still here after case %d' "$cases" >"$work/alive"
  local start
  start=$(date +%s%N)
  set_text "$work/alive"
  poll preview_decodes_to "$work/alive" || fail "the window no longer answers: the preview decodes to: $(shown)"
  # For the log only: how long the window took is watched, not judged.
  echo "   answered in $((($(date +%s%N) - start) / 1000000)) ms"
}
