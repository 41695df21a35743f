#!/usr/bin/env bash
# Drives the real window as a user does: types into the text and comment
# boxes, presses Generate and Save, uses the real file chooser, and reads the
# preview and the saved pictures back with ZBar.
# Usage: window-e2e.sh PATH-TO-KAVREL   (starts its own virtual display)
set -euo pipefail

if [ -z "${KAVREL_E2E_DISPLAY:-}" ]; then
  KAVREL_E2E_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" "$0" "$@"
fi

program=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
export HOME="$work/home"  # GTK keeps its recent-files list there
mkdir -p "$HOME/.local/share" "$work/out"
export NO_AT_BRIDGE=1

pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

step() { echo "-- $SECONDS s: $*"; }
fail() {
  echo "FAIL: $*" >&2
  [ -f "$work/kavrel.log" ] && sed 's/^/kavrel: /' "$work/kavrel.log" >&2
  exit 1
}
# Retries a check a tenth of a second apart, for a minute at most: the
# sanitizer build on a busy machine is slow.
poll() {
  local i
  for i in $(seq 600); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  return 1
}
decode() { zbarimg --nodbus -q --raw -Sdisable -Sqrcode.enable -Sbinary "$1" 2>/dev/null || true; }
# The first visible window whose name matches $1, waiting for one to appear.
visible_window() {
  local ids
  ids=$(timeout 60 xdotool search --sync --onlyvisible --name "$1") || return 1
  echo "${ids%%$'\n'*}"
}
# Visible windows named Kavrel other than the main one: the program's messages.
other_kavrel_windows() { xdotool search --onlyvisible --name '^Kavrel$' 2>/dev/null | grep -vx "$main" || true; }

# Places inside the window, from its designed layout.
MEMO="100 80"
EDIT="200 174"
GENERATE="141 212"
SAVE="245 212"
PREVIEW_X=345
PREVIEW_Y=1

click() { xdotool mousemove --window "$main" $1 click 1; }
focus_main() { xdotool windowfocus --sync "$main"; }
geometry() { eval "$(xdotool getwindowgeometry --shell "$main")"; }

# The preview as the screen shows it, into $work/preview.png.
shoot_preview() {
  geometry
  import -window "$main" "$work/window.png"
  convert "$work/window.png" -crop "$((WIDTH - 346))x$((HEIGHT - 2))+$PREVIEW_X+$PREVIEW_Y" +repage \
    "$work/preview.png"
}
# Replaces the memo's text by pasting it from the clipboard: typed keys do not
# carry every letter exactly.
set_text() {
  printf '%s' "$1" | xclip -selection clipboard -i 2>/dev/null
  focus_main
  click "$MEMO"
  xdotool key ctrl+a ctrl+v
}
set_comment() {
  focus_main
  click "$EDIT"
  xdotool key ctrl+a BackSpace
  [ -z "$1" ] || xdotool type --delay 10 "$1"
}
# Presses Generate until the preview decodes to the bytes in file $1; a
# paste may land a moment after the keys that asked for it.
preview_decodes_to() {
  click "$GENERATE"
  shoot_preview
  [ "$(decode "$work/preview.png" | od -An -tx1)" = "$(od -An -tx1 <"$1")" ]
}
generate_expecting() {
  printf '%s' "$2" >"$work/expected"
  poll preview_decodes_to "$work/expected" || fail "$1: the preview decodes to '$(decode "$work/preview.png")'"
}
preview_is_white() {
  shoot_preview
  [ "$(convert "$work/preview.png" -format '%[fx:minima]' info:)" = 1 ]
}
# Saves through the real file chooser, typing Name as a user does.
save_as() {
  focus_main
  click "$SAVE"
  local dialog
  dialog=$(visible_window '^Save picture$') || fail "no save dialog"
  xdotool windowfocus --sync "$dialog"
  xdotool key ctrl+a
  xdotool type --delay 10 "$1"
  xdotool key Return
}
dialog_gone() { ! xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
preview_equals() {
  shoot_preview
  [ "$(compare -metric AE "$1" "$work/preview.png" null: 2>&1)" = 0 ]
}
# The saved file must have the preview's size and pixels and decode to $2.
# The screen is read once the save dialog has gone and the preview under it
# has been painted again.
check_saved() {
  local file=$1 text=$2
  poll dialog_gone '^Save picture$' || fail "the save dialog stays open"
  poll preview_equals "$file" || true
  [ "$(head -c 2 "$file")" = BM ] || fail "$file is no BMP"
  [ "$(identify -format '%wx%h' "$file")" = "$((WIDTH - 346))x$((HEIGHT - 2))" ] ||
    fail "$file is $(identify -format '%wx%h' "$file"), the preview $((WIDTH - 346))x$((HEIGHT - 2))"
  preview_equals "$file" || fail "$file differs from the preview"
  [ "$(decode "$file")" = "$text" ] || fail "$file decodes to '$(decode "$file")'"
}
file_changed() { [ -f "$1" ] && ! cmp -s "$1" "$2"; }

step "start"
"$program" >"$work/kavrel.log" 2>&1 &
pid=$!
main=$(visible_window '^Kavrel$') || fail "no window"
geometry
[ "${WIDTH}x${HEIGHT}" = 656x251 ] || fail "window is ${WIDTH}x${HEIGHT}"
[ "$X,$Y" = "184,258" ] || fail "window at $X,$Y, not centred on the 1024 x 768 screen"
# Captured first: grep -q would stop reading, and pipefail count xprop's SIGPIPE.
icon=$(xprop -id "$main" _NET_WM_ICON)
grep -q 'Icon (48 x 48)' <<<"$icon" || fail "no 48 x 48 icon"
hints=$(xprop -id "$main" WM_NORMAL_HINTS)
grep -q 'minimum size: 560 by 250' <<<"$hints" || fail "no minimum size 560 x 250"
poll preview_is_white || fail "the preview is not white at start"

step "an ASCII URL and a short comment, typed, reached with Tab"
# Focus starts on Generate; Tab goes on to Save, the text and the comment.
focus_main
xdotool key Tab Tab
xdotool type --delay 10 "https://example.com/kavrel?q=1&lang=en"
xdotool key Tab
xdotool type --delay 10 "Hi"
generate_expecting "URL" "https://example.com/kavrel?q=1&lang=en"

step "a Latin-1 text: one byte per letter"
set_comment ""
latin1="Grüße aus Köln: Äpfel, Öl, Übermaß, façade, naïve"
set_text "$latin1"
generate_expecting "Latin-1" "$(printf '%s' "$latin1" | iconv -f UTF-8 -t ISO-8859-1)"

step "non-Latin letters and an emoji: UTF-8 after a byte order mark"
utf8="Привет, мир! 你好，世界 Γειά σου 😀"
bom=$'\xEF\xBB\xBF'
set_text "$utf8"
generate_expecting "UTF-8" "$bom$utf8"

step "Save, name typed without extension"
save_as "$work/out/NAME"
poll test -s "$work/out/NAME.BMP" || fail "NAME.BMP was not written"
poll dialog_gone '^Save picture$' || fail "the save dialog stays open"
check_saved "$work/out/NAME.BMP" "$bom$utf8"
[ ! -e "$work/out/NAME" ] || fail "a file without extension was written too"

step "Save over an existing file: replaced without a question"
cp "$work/out/NAME.BMP" "$work/first.BMP"
set_text "second"
generate_expecting "second" "second"
save_as "$work/out/NAME.BMP"
poll file_changed "$work/out/NAME.BMP" "$work/first.BMP" || fail "NAME.BMP was not replaced"
check_saved "$work/out/NAME.BMP" "second"
[ "$(ls -A "$work/out")" = NAME.BMP ] || fail "left behind: $(ls -A "$work/out")"

step "widening the window widens only the preview"
xdotool windowsize --sync "$main" 900 300
poll eval 'geometry; [ "${WIDTH}x${HEIGHT}" = 900x300 ]' || fail "window not resized"
generate_expecting "wide" "second"
save_as "$work/out/wide"
poll test -s "$work/out/wide.BMP" || fail "wide.BMP was not written"
check_saved "$work/out/wide.BMP" "second"
[ "$(identify -format '%wx%h' "$work/out/wide.BMP")" = 554x298 ] || fail "the preview is not 554x298"

step "the empty text clears the preview"
focus_main
click "$MEMO"
xdotool key ctrl+a BackSpace
poll eval 'click "$GENERATE"; preview_is_white' || fail "the preview still shows a symbol"

step "a 1 MB paste: told that it is too long, preview white"
head -c 1000000 /dev/zero | tr '\0' 'x' >"$work/long"
xclip -selection clipboard -i <"$work/long" 2>/dev/null
focus_main
click "$MEMO"
xdotool key ctrl+a ctrl+v
message=
too_long_message_shown() {
  click "$GENERATE"
  message=$(other_kavrel_windows)
  message=${message%%$'\n'*}
  [ -n "$message" ]
}
poll too_long_message_shown || fail "no message about the text's length"
xdotool windowfocus --sync "$message"
xdotool key Return
poll eval '[ -z "$(other_kavrel_windows)" ]' || fail "the message stays"
poll preview_is_white || fail "the preview is not white after the too-long text"
# Emptied by keys, which take effect at once: a later Generate that comes
# before the next paste has landed must not meet the long text again.
focus_main
click "$MEMO"
xdotool key ctrl+a BackSpace

step "an unwritable folder: the error report, and the program goes on"
set_text "still here"
generate_expecting "before the failed save" "still here"
save_as "/proc/kavrel-e2e"
error=$(visible_window '^Error$') || fail "no error report"
xdotool windowfocus --sync "$error"
xdotool key Return
poll dialog_gone '^Error$' || fail "the error report stays"
kill -0 "$pid" 2>/dev/null || fail "the program ended"
set_text "after"
generate_expecting "after the failed save" "after"

step "closing the window ends the program"
"$here/close-window.py" "$main"
status=0
timeout 60 tail --pid="$pid" -f /dev/null || fail "the program does not end"
wait "$pid" || status=$?
pid=
[ "$status" = 0 ] || fail "the program ended with status $status"

step "choosing Quit in the error report ends the program"
"$program" >"$work/kavrel.log" 2>&1 &
pid=$!
main=$(visible_window '^Kavrel$') || fail "no window"
save_as "/proc/kavrel-e2e"
error=$(visible_window '^Error$') || fail "no error report"
xdotool windowfocus --sync "$error"
xdotool key alt+q
timeout 60 tail --pid="$pid" -f /dev/null || fail "the program does not end"
status=0
wait "$pid" || status=$?
pid=
[ "$status" = 0 ] || fail "the program ended with status $status"
echo "PASS"
