# Drives the Kavrel window as a user does, under a virtual display of its
# own: starts and ends the program, types and pastes exact bytes, presses the
# buttons, finds and answers dialogs, saves through the real file chooser and
# reads the preview and the saved pictures back with ZBar.
#
# Sourced by the window tests. The sourcing script sets $program (the program
# to drive) and calls driver_begin, which makes the scratch folder $work with
# a HOME, a working directory ($work/cwd) and an output folder ($work/out),
# and cleans up on exit.
#
# Settings, from the environment:
#   KAVREL_TEST_DPI  the screen's pixels per inch (96 unless set); the window
#                    scales its layout by it, and so does every place below
#   KAVREL_TEST_WM   "openbox" to run a real window manager; without one
#                    (the default) nothing decorates, places or limits the
#                    windows

driver_dir=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
DPI=${KAVREL_TEST_DPI:-96}
WM=${KAVREL_TEST_WM:-none}
case "$WM" in
  none | openbox) ;;
  *)
    echo "KAVREL_TEST_WM: unknown window manager '$WM' (none or openbox)" >&2
    exit 2
    ;;
esac
case "$DPI" in
  *[!0-9]* | '')
    echo "KAVREL_TEST_DPI: '$DPI' is not a whole number" >&2
    exit 2
    ;;
esac

# --- places in the window, from its layout file --------------------------------

layout_file=$driver_dir/../app/Unit1.form
# The value of PROPERTY ($2) of the layout's object NAME ($1).
layout_value() {
  awk -v object="$1" -v property="$2" '
    $1 == "object" { name = $2; sub(":$", "", name); stack[++depth] = name; next }
    $1 == "end" { depth--; next }
    depth > 0 && stack[depth] == object && $1 == property && $2 == "=" { print $3; found = 1; exit }
    END { if (!found) exit 1 }' "$layout_file" ||
    { echo "no $1.$2 in $layout_file" >&2; exit 2; }
}
# A designed length in pixels on this screen, rounded as the window rounds it.
scaled() { awk -v value="$1" -v dpi="$DPI" 'BEGIN { printf "%d", int(value * dpi / 96 + 0.5) }'; }
# The centre of a control on the left panel, as "x y" in the window; the
# panel sits at the window's corner and places its controls at their
# designed bounds.
control_centre() {
  local left top width height
  left=$(scaled "$(layout_value "$1" Left)")
  top=$(scaled "$(layout_value "$1" Top)")
  width=$(scaled "$(layout_value "$1" Width)")
  height=$(scaled "$(layout_value "$1" Height)")
  echo "$((left + width / 2)) $((top + height / 2))"
}

MEMO=$(control_centre Memo1)
EDIT=$(control_centre Edit1)
GENERATE=$(control_centre Generate)
SAVE=$(control_centre Save)
# The left panel keeps its designed width; the preview fills the right panel
# inside its bevel, whose width is a pixel at every density: the layout's
# offset of the preview within its panel.
PANEL_WIDTH=$(scaled "$(layout_value Panel1 Width)")
BEVEL=$(layout_value PaintBox1 Left)
PREVIEW_X=$((PANEL_WIDTH + BEVEL))
PREVIEW_Y=$BEVEL
DESIGN_WIDTH=$(scaled "$(layout_value Form1 ClientWidth)")
DESIGN_HEIGHT=$(scaled "$(layout_value Form1 ClientHeight)")
# The smallest window, which the program sets when it creates the window.
MIN_WIDTH=$(scaled 560)
MIN_HEIGHT=$(scaled 250)
# The preview's size in a window of the size last read by geometry.
preview_width() { echo $((WIDTH - PANEL_WIDTH - 2 * BEVEL)); }
preview_height() { echo $((HEIGHT - 2 * BEVEL)); }
preview_size() { echo "$(preview_width)x$(preview_height)"; }

# --- the scratch folder, the display and the window manager --------------------

pid=
main=
log=
launches=0
xvfb_pid=
wm_pid=
work=

driver_cleanup() {
  kill_program
  stop_display
  if [ -n "$work" ]; then
    chmod -R u+w "$work" 2>/dev/null || true
    rm -rf "$work"
  fi
}
driver_begin() {
  work=$(mktemp -d)
  chmod 755 "$work"  # an unprivileged user must reach its folders
  export HOME="$work/home"  # GTK keeps its recent files and chooser settings there
  mkdir -p "$HOME/.local/share" "$work/cwd" "$work/out"
  export NO_AT_BRIDGE=1
  trap driver_cleanup EXIT
}

step() { echo "-- $SECONDS s: $*"; }
fail() {
  echo "FAIL: $*" >&2
  if [ -n "$pid" ] && ! alive; then echo "FAIL: the program has ended" >&2; fi
  [ -n "$log" ] && [ -s "$log" ] && tail -n 40 "$log" | sed 's/^/kavrel: /' >&2
  exit 1
}

# Retries a check a tenth of a second apart, for a minute at most (the
# sanitizer build on a busy machine is slow); poll_long waits five minutes,
# for the megabyte pastes. The time is the clock's, so a check that is slow
# itself cannot stretch the wait. A poll ends at once when the program has
# died.
poll_tenths() {
  local tenths=$1 deadline now
  shift
  deadline=$((${EPOCHREALTIME/./} + tenths * 100000))
  while :; do
    if "$@"; then return 0; fi
    if [ -n "$pid" ] && ! alive; then return 1; fi
    now=${EPOCHREALTIME/./}
    [ "$now" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}
poll() { poll_tenths 600 "$@"; }
poll_long() { poll_tenths 3000 "$@"; }

# A display of our own, SIZE ($1, as WxHxDEPTH) at $DPI: -displayfd lets the
# server pick a free number, so runs beside other virtual displays on the
# same machine do not collide. Then the window manager, if one is asked for.
start_display() {
  Xvfb -displayfd 3 -nolisten tcp -screen 0 "$1" -dpi "$DPI" 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  poll grep -q '^[0-9]' "$work/display" || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start"; }
  export DISPLAY=":$(head -1 "$work/display")"
  SCREEN_WIDTH=${1%%x*}
  SCREEN_HEIGHT=${1#*x}
  SCREEN_HEIGHT=${SCREEN_HEIGHT%%x*}
  [ "$WM" = none ] || start_window_manager
}
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
start_window_manager() {
  openbox --sm-disable >"$work/wm.log" 2>&1 &
  wm_pid=$!
  poll wm_running || { cat "$work/wm.log" >&2; fail "$WM did not start"; }
}
stop_display() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wm_pid=
  xvfb_pid=
}

# --- the program ---------------------------------------------------------------

# Starts the program in $work/cwd, after WRAPPER... if given, and waits for
# its window.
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
# Waits for the program to end and puts its exit status in $status.
status=
wait_for_end() {
  status=0
  timeout 60 tail --pid="$pid" -f /dev/null || return 1
  wait "$pid" || status=$?
  pid=
}
# Closes the window as a window manager's close button does and expects a
# clean exit: under the sanitizers a leak makes the status non-zero.
close_program() {
  "$driver_dir/close-window.py" "$main"
  if ! wait_for_end; then
    echo "FAIL: the program does not end after its window is closed" >&2
    return 1
  fi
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

# --- the window ----------------------------------------------------------------

click() { xdotool mousemove --window "$main" $1 click 1; }
# A window manager hands the focus on through activation; without one the
# focus is set directly.
focus() {
  if [ "$WM" = none ]; then
    xdotool windowfocus --sync "$1"
  else
    xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
  fi
}
focus_main() { focus "$main"; }
# The main window's X, Y (on the screen), WIDTH and HEIGHT.
geometry() { eval "$(xdotool getwindowgeometry --shell "$main")"; }
has_size() { geometry && [ "${WIDTH}x${HEIGHT}" = "$1x$2" ]; }
# Gives the window a size with all of it on the screen: moved to the corner
# first. A window manager puts its frame there and may keep the window to
# its minimum size, so only the size is checked then.
placed() {
  has_size "$1" "$2" || return 1
  [ "$WM" != none ] || [ "$X,$Y" = 0,0 ]
}
place_window() {
  placed "$1" "$2" && return 0
  xdotool windowmove "$main" 0 0 windowsize "$main" "$1" "$2"
  poll placed "$1" "$2" || fail "window not placed at the corner with size $1x$2 (it is ${WIDTH}x${HEIGHT} at $X,$Y)"
}
# The window's smallest size as it tells the window manager, "WxH".
minimum_size() {
  xprop -id "$main" WM_NORMAL_HINTS | sed -n 's/.*minimum size: \([0-9]*\) by \([0-9]*\).*/\1x\2/p'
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
# The width of window $1 on the screen, in pixels.
window_width() { xwininfo -id "$1" | sed -n 's/^ *Width: //p'; }
# The message of dialog $1, into $dialog_text. GTK's message labels are
# selectable: Tab onto one selects it whole and Ctrl+C copies it; the
# clipboard is first given other bytes, so a copy shows as a change. The
# focus then goes back to where it was, so that Return still answers the
# dialog with its default button.
dialog_text=
read_dialog_text() {
  local tabs
  printf 'nothing copied' >"$work/no-copy"
  put_on_clipboard "$work/no-copy"
  focus "$1"
  for tabs in 1 2 3 4; do
    xdotool key Tab ctrl+c
    if poll_tenths 20 eval '! clipboard_serves "$work/no-copy" UTF8_STRING'; then
      dialog_text=$(xclip -selection clipboard -o -t UTF8_STRING 2>/dev/null)
      xdotool key --repeat "$tabs" shift+Tab
      return 0
    fi
  done
  fail "no text could be copied from the dialog $1"
}

# --- text in the boxes ---------------------------------------------------------

# The clipboard, from a file, as TARGET (UTF8_STRING unless given); returns
# once the clipboard serves exactly these bytes, so a paste cannot fetch the
# previous content.
clipboard_serves() { cmp -s <(xclip -selection clipboard -o -t "$2" 2>/dev/null) "$1"; }
put_on_clipboard() {
  local target=${2:-UTF8_STRING}
  xclip -selection clipboard -i -t "$target" <"$1" >/dev/null 2>&1
  poll clipboard_serves "$1" "$target" || fail "the clipboard does not serve $1"
}
# Replaces the memo's text by a paste of file $1 (as target $2): typed keys
# do not carry every letter exactly. The box is emptied by keys first, which
# take effect at once: a Generate that comes before the paste has landed
# then meets an empty text, never the last one.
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
clear_text() {
  focus_main
  click "$MEMO"
  xdotool key ctrl+a BackSpace
}
# The same for the comment box.
set_comment() {
  put_on_clipboard "$@"
  focus_main
  click "$EDIT"
  xdotool key ctrl+a BackSpace ctrl+v
}
set_comment_string() {
  printf '%s' "$1" >"$work/comment"
  set_comment "$work/comment"
}
clear_comment() {
  focus_main
  click "$EDIT"
  xdotool key ctrl+a BackSpace
}

# The inside of the memo as the screen shows it, frame and its inner pixels
# left out, as a greyscale PGM into $work/memo.pgm.
shoot_memo() {
  local inset=3 left top width height
  left=$(($(scaled "$(layout_value Memo1 Left)") + inset))
  top=$(($(scaled "$(layout_value Memo1 Top)") + inset))
  width=$(($(scaled "$(layout_value Memo1 Width)") - 2 * inset))
  height=$(($(scaled "$(layout_value Memo1 Height)") - 2 * inset))
  timeout 30 import -window "$main" "$work/window.png" 2>/dev/null
  convert "$work/window.png" -crop "${width}x${height}+$left+$top" +repage -colorspace Gray "$work/memo.pgm"
}

# --- the preview ---------------------------------------------------------------

# The preview as the screen shows it, into $work/preview.png.
shoot_preview() {
  geometry
  # import turns interactive, waiting for a mouse click, when the window has
  # gone with the program.
  timeout 30 import -window "$main" "$work/window.png" 2>/dev/null
  convert "$work/window.png" -crop "$(preview_size)+$PREVIEW_X+$PREVIEW_Y" +repage "$work/preview.png"
}
decode() { zbarimg --nodbus -q --raw -Sdisable -Sqrcode.enable -Sbinary "$1" 2>/dev/null || true; }
# Compares what ZBar reads from the preview with file $1; preview_decodes_to
# presses Generate first.
preview_shows() {
  shoot_preview
  decode "$work/preview.png" >"$work/decoded"
  cmp -s "$work/decoded" "$1"
}
preview_decodes_to() {
  click "$GENERATE"
  preview_shows "$1"
}
# The start of what ZBar read last, for a failure's message.
shown() { head -c 60 "$work/decoded" | od -An -c | head -3 | tr -s ' '; }
# Presses Generate until the preview decodes to the bytes in file $1; a
# paste may land a moment after the keys that asked for it.
generate_expecting() {
  poll preview_decodes_to "$1" || fail "${2:+$2: }the preview decodes to: $(shown)"
}
generate_expecting_string() {
  printf '%s' "$1" >"$work/expected"
  generate_expecting "$work/expected" "${2:-}"
}
white() { [ "$(convert "$1" -format '%[fx:minima]' info:)" = 1 ]; }
preview_is_white() { shoot_preview && white "$work/preview.png"; }
preview_equals() {
  shoot_preview
  [ "$(compare -metric AE "$1" "$work/preview.png" null: 2>&1)" = 0 ]
}
# The comment's strip at the top of the preview has ink in it.
comment_strip_has_ink() {
  convert "$work/preview.png" -crop "$(preview_width)x$(scaled 14)+0+0" +repage "$work/strip.png"
  ! white "$work/strip.png"
}

# --- messages ------------------------------------------------------------------

# Presses Generate until the message that the text is too long shows: a
# dialog of the program named like the window and transient for it. It must
# be the only one; with READ ($1 = read) its text goes to $dialog_text; it is
# dismissed, and the preview must then be white.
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
  [ "${1:-}" != read ] || read_dialog_text "$too_long_message"
  dismiss "$too_long_message"
  poll preview_is_white || fail "the preview is not white after the too-long text"
}

# The error report: a dialog named "Error", transient for the window. Its
# window goes to $error_report, with READ ($1 = read) its text to
# $dialog_text; Return chooses to go on.
error_report=
error_report_shown() {
  error_report=$(dialogs '^Error$' | head -1)
  [ -n "$error_report" ]
}
expect_error_report() {
  poll error_report_shown || fail "no error report"
  transient_for "$error_report" "$main" || fail "the error report is not a dialog of the window"
  [ "${1:-}" != read ] || read_dialog_text "$error_report"
  dismiss "$error_report"
}

# --- saving --------------------------------------------------------------------

# Opens the save dialog and returns its window in $save_dialog.
save_dialog=
save_dialog_shown() {
  save_dialog=$(dialogs '^Save picture$' | head -1)
  [ -n "$save_dialog" ]
}
open_save_dialog() {
  focus_main
  click "$SAVE"
  poll save_dialog_shown || fail "no save dialog"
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
save_dialog_gone() { [ -z "$(dialogs '^Save picture$')" ]; }
file_changed() { [ -f "$1" ] && ! cmp -s "$1" "$2"; }
# The saved file $1, once written: a 24-bit BMP of the preview's size and
# byte count with the preview's pixels, decoding to the bytes of file $2.
# The screen is read once the save dialog has gone and the preview under it
# has been painted again.
check_saved() {
  local file=$1 w h
  poll test -s "$file" || fail "$file was not written"
  poll save_dialog_gone || fail "the save dialog stays open"
  poll preview_equals "$file" || true
  w=$(preview_width)
  h=$(preview_height)
  [ "$(head -c 2 "$file")" = BM ] || fail "$file is no BMP"
  [ "$(identify -format '%wx%h' "$file")" = "${w}x${h}" ] ||
    fail "$file is $(identify -format '%wx%h' "$file"), the preview ${w}x${h}"
  [ "$(stat -c %s "$file")" = $((54 + (w * 3 + 3) / 4 * 4 * h)) ] || fail "$file has $(stat -c %s "$file") bytes"
  preview_equals "$file" || fail "$file differs from the preview"
  decode "$file" >"$work/decoded"
  cmp -s "$work/decoded" "$2" || fail "$file decodes to: $(shown)"
}

# --- proof of life -------------------------------------------------------------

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
