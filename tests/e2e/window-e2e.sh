#!/usr/bin/env bash
# Drives the real window as a user does: types into the text and comment
# boxes, presses Generate and Save, uses the real file chooser, and reads the
# preview and the saved pictures back with ZBar.
# Usage: window-e2e.sh PATH-TO-KAVREL   (starts its own virtual display;
# KAVREL_TEST_DPI and KAVREL_TEST_WM as in tests/window-driver.sh)
set -euo pipefail

program=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
# shellcheck source=../window-driver.sh
source "$here/../window-driver.sh"
driver_begin
# The reference screen, 1024 x 768 at 96 pixels per inch, grown with the density.
start_display "$(scaled 1024)x$(scaled 768)x24"

step "start at $DPI dpi, window manager: $WM"
launch
geometry
[ "${WIDTH}x${HEIGHT}" = "${DESIGN_WIDTH}x${DESIGN_HEIGHT}" ] ||
  fail "window is ${WIDTH}x${HEIGHT}, not ${DESIGN_WIDTH}x${DESIGN_HEIGHT}"
centre_x=$(((SCREEN_WIDTH - WIDTH) / 2))
centre_y=$(((SCREEN_HEIGHT - HEIGHT) / 2))
if [ "$WM" = none ]; then
  [ "$X,$Y" = "$centre_x,$centre_y" ] || fail "window at $X,$Y, not centred on the screen at $centre_x,$centre_y"
else
  # The window manager centres the frame, title bar included.
  [ "$((X - centre_x))" -le 10 ] && [ "$((centre_x - X))" -le 10 ] &&
    [ "$((Y - centre_y))" -le 40 ] && [ "$((centre_y - Y))" -le 40 ] ||
    fail "window at $X,$Y, not centred on the screen near $centre_x,$centre_y"
fi
# Captured first: grep -q would stop reading, and pipefail count xprop's SIGPIPE.
icon=$(xprop -id "$main" _NET_WM_ICON)
grep -q 'Icon (48 x 48)' <<<"$icon" || fail "no 48 x 48 icon"
[ "$(minimum_size)" = "${MIN_WIDTH}x${MIN_HEIGHT}" ] || fail "minimum size $(minimum_size), not ${MIN_WIDTH}x${MIN_HEIGHT}"
poll preview_is_white || fail "the preview is not white at start"

step "an ASCII URL and a short comment, typed, reached with Tab"
# Focus starts on Generate; Tab goes on to Save, the text and the comment.
focus_main
xdotool key Tab Tab
xdotool type --delay 10 "https://example.com/kavrel?q=1&lang=en"
xdotool key Tab
xdotool type --delay 10 "Hi"
generate_expecting_string "https://example.com/kavrel?q=1&lang=en" "URL"

step "Enter in the comment box and Ctrl+Enter in the text box generate"
set_text_string "Enter in the comment box"
focus_main
click "$EDIT"
xdotool key Return
poll preview_shows "$work/string" || fail "Enter in the comment box: the preview decodes to: $(shown)"
set_text_string "Ctrl+Enter in the text box"
xdotool key ctrl+Return
poll preview_shows "$work/string" || fail "Ctrl+Enter in the text box: the preview decodes to: $(shown)"
# The key generated and put no line break into the text.
generate_expecting "$work/string" "after Ctrl+Enter"
clear_comment

step "a Latin-1 text: one byte per letter"
clear_comment
latin1="Grüße aus Köln: Äpfel, Öl, Übermaß, façade, naïve"
set_text_string "$latin1"
generate_expecting_string "$(printf '%s' "$latin1" | iconv -f UTF-8 -t ISO-8859-1)" "Latin-1"

step "non-Latin letters and an emoji: UTF-8 after a byte order mark"
utf8="Привет, мир! 你好，世界 Γειά σου 😀"
bom=$'\xEF\xBB\xBF'
set_text_string "$utf8"
generate_expecting_string "$bom$utf8" "UTF-8"
cp "$work/expected" "$work/utf8-expected"

step "the first Save of a bare name writes into the working directory"
save_as "qr"
check_saved "$work/cwd/qr.BMP" "$work/utf8-expected"

step "Save, name typed without extension"
save_as "$work/out/NAME"
check_saved "$work/out/NAME.BMP" "$work/utf8-expected"
[ ! -e "$work/out/NAME" ] || fail "a file without extension was written too"

step "Save over an existing file: replaced without a question"
cp "$work/out/NAME.BMP" "$work/first.BMP"
set_text_string "second"
generate_expecting_string "second"
cp "$work/expected" "$work/second-expected"
save_as "$work/out/NAME.BMP"
poll file_changed "$work/out/NAME.BMP" "$work/first.BMP" || fail "NAME.BMP was not replaced"
check_saved "$work/out/NAME.BMP" "$work/second-expected"
[ "$(ls -A "$work/out")" = NAME.BMP ] || fail "left behind: $(ls -A "$work/out")"

step "a changed comment repaints the preview, and Ctrl+S saves what it shows; a bare name goes where the last save went"
set_comment_string "AAAA"
set_text_string "the comment's repaint"
generate_expecting "$work/string" "with the comment AAAA"
cp "$work/string" "$work/repaint-expected"
focus_main
xdotool key ctrl+s
poll save_dialog_shown || fail "Ctrl+S opens no save dialog"
focus "$save_dialog"
xdotool key ctrl+a
xdotool type --delay 10 "comment-a"
xdotool key Return
check_saved "$work/out/comment-a.BMP" "$work/repaint-expected"
# No Generate: the new comment alone must reach the screen and the file.
set_comment_string "BBBB"
poll eval '! preview_equals "$work/out/comment-a.BMP"' || fail "the preview still shows the old comment"
focus_main
xdotool key ctrl+s
poll save_dialog_shown || fail "Ctrl+S opens no save dialog"
focus "$save_dialog"
xdotool key ctrl+a
xdotool type --delay 10 "comment-b"
xdotool key Return
check_saved "$work/out/comment-b.BMP" "$work/repaint-expected"
! cmp -s "$work/out/comment-a.BMP" "$work/out/comment-b.BMP" || fail "the file holds the old comment"
clear_comment
rm "$work/out/comment-a.BMP" "$work/out/comment-b.BMP"

step "widening the window widens only the preview"
wide_width=$(scaled 900)
wide_height=$(scaled 300)
xdotool windowsize --sync "$main" "$wide_width" "$wide_height"
poll has_size "$wide_width" "$wide_height" || fail "window not resized"
generate_expecting "$work/repaint-expected" "wide"
save_as "$work/out/wide"
check_saved "$work/out/wide.BMP" "$work/repaint-expected"
[ "$(identify -format '%wx%h' "$work/out/wide.BMP")" = "$((wide_width - PANEL_WIDTH - 2))x$((wide_height - 2))" ] ||
  fail "the preview is not $((wide_width - PANEL_WIDTH - 2))x$((wide_height - 2))"

if [ "$WM" != none ]; then
  step "the window manager keeps the window to its minimum size"
  xdotool windowsize "$main" 100 100
  sleep 0.5
  poll eval 'geometry; [ "$WIDTH" -ge "$MIN_WIDTH" ] && [ "$HEIGHT" -ge "$MIN_HEIGHT" ]' ||
    fail "the window is ${WIDTH}x${HEIGHT}, below the minimum ${MIN_WIDTH}x${MIN_HEIGHT}"
  xdotool windowsize --sync "$main" "$DESIGN_WIDTH" "$DESIGN_HEIGHT"
  poll has_size "$DESIGN_WIDTH" "$DESIGN_HEIGHT" || fail "window not resized"
fi

step "a long URL wraps in the text box with no hyphen added"
# After the URL's start, letters whose right stems reach the baseline, so a
# hyphen at a wrap stands out to the right of the last letter.
set_text_string "https://example.com/$(printf 'nmh%.0s' $(seq 40))"
poll eval 'shoot_memo && "$here/wrapped-lines.py" "$work/memo.pgm" >"$work/lines.txt"; [ $? != 2 ]' ||
  fail "the text box does not show the wrapped URL"
"$here/wrapped-lines.py" "$work/memo.pgm" >"$work/lines.txt" || fail "a wrap shows a mark: $(cat "$work/lines.txt")"

step "the empty text clears the preview"
clear_text
poll eval 'click "$GENERATE"; preview_is_white' || fail "the preview still shows a symbol"

step "a 1 MB paste: told that it is too long, preview white"
head -c 1000000 /dev/zero | tr '\0' 'x' >"$work/long"
set_text "$work/long"
expect_too_long_message
# Emptied by keys, which take effect at once: a later Generate that comes
# before the next paste has landed must not meet the long text again.
clear_text

step "an unwritable folder: the error report, and the program goes on"
set_text_string "still here"
generate_expecting "$work/string" "before the failed save"
save_as "/proc/kavrel-e2e"
expect_error_report
alive || fail "the program ended"
set_text_string "after"
generate_expecting "$work/string" "after the failed save"

step "the error report for a 252-byte name fits the screen and shows the name whole"
long_name=$(printf 'n%.0s' $(seq 248))
save_as_pasted "/proc/$long_name"
poll error_report_shown || fail "no error report"
report_width=$(window_width "$error_report")
# Within the screen, and no wider than a message box needs to be.
[ "$report_width" -le "$(scaled 640)" ] && [ "$report_width" -le "$SCREEN_WIDTH" ] ||
  fail "the error report is $report_width pixels wide on a screen of $SCREEN_WIDTH"
expect_error_report read
[[ "$dialog_text" == "Unable to create file \"/proc/$long_name.BMP\": "?* ]] || fail "the error report says: $dialog_text"

step "closing the window ends the program"
close_program || fail "closing the window"

for key in ctrl+w ctrl+q; do
  step "$key closes the window and ends the program"
  launch
  focus_main
  xdotool key "$key"
  wait_for_end || fail "$key: the program does not end"
  [ "$status" = 0 ] || fail "$key: the program ended with status $status"
done

step "choosing Quit in the error report ends the program"
launch
save_as "/proc/kavrel-e2e"
poll error_report_shown || fail "no error report"
focus "$error_report"
xdotool key alt+q
wait_for_end || fail "the program does not end"
[ "$status" = 0 ] || fail "the program ended with status $status"
echo "PASS"
