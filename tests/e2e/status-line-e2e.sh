#!/usr/bin/env bash
# The status line and what comes with it, driven as a user does: the verdict
# on the preview for a readable text and for the two that do not scan at the
# designed size, each checked against zbarimg on the saved file; the verdict
# following a new comment and a larger window; the right-click menu's Copy
# Picture read back from the clipboard and compared with the saved file; and
# the names a screen reader hears, through AT-SPI.
# Usage: status-line-e2e.sh PATH-TO-KAVREL   (starts its own virtual display
# and session bus; KAVREL_TEST_DPI and KAVREL_TEST_WM as in tests/window-driver.sh)
set -euo pipefail

program=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
# shellcheck source=../window-driver.sh
source "$here/../window-driver.sh"
driver_begin
# AT-SPI over a session bus of our own, whose accessibility bus keeps its
# socket in our scratch folder: runs side by side must not share one.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
bus_pid=
stop_bus() {
  driver_cleanup
  [ -z "$bus_pid" ] || kill "$bus_pid" 2>/dev/null || true
}
trap stop_bus EXIT
bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) || fail "no session bus"
DBUS_SESSION_BUS_ADDRESS=$(head -1 <<<"$bus")
bus_pid=$(sed -n 2p <<<"$bus")
export DBUS_SESSION_BUS_ADDRESS
# Screen readers reach GTK 2 through these modules.
unset NO_AT_BRIDGE
export GTK_MODULES=gail:atk-bridge
start_display "$(scaled 1024)x$(scaled 768)x24"

# --- the status line through the preview's accessible description ---------------

description=
read_description() { description=$("$here/accessibility.py" "$pid" preview 2>/dev/null); }
# Presses Generate until the description tells of version $1 and the check
# has ended; a paste may land a moment after the keys that asked for it.
generated_version() {
  click "$GENERATE"
  poll_tenths 30 description_settled_on "$1:"
}
# The description tells of version $1 (any version when empty) and the check has ended.
description_settled_on() {
  read_description || return 1
  [[ $description == *"Version $1"* && $description != *Checking* ]]
}
generate_until_version() {
  poll generated_version "$1" || fail "no settled status for version $1; it says: $description"
}
# The description (no Generate) says $1 for version $2, or any when empty.
settles_to() { description_settled_on "${2:+$2:}" && [[ $description == *"$1"* ]]; }
expect_verdict() {
  poll settles_to "$1" "$2" || fail "the status does not say '$1': $description"
}
scans() { [[ $description == "The picture scans:"* ]]; }

# Saves the preview as $1 (without extension) and checks the verdict against
# zbarimg on the file: the status says it scans exactly when the saved picture
# reads back as the bytes in file $2.
save_and_cross_check() {
  poll settles_to "" "" || fail "the status does not settle: $description"
  save_as "$work/out/$1"
  local file="$work/out/$1.BMP"
  poll test -s "$file" || fail "$file was not written"
  poll save_dialog_gone || fail "the save dialog stays open"
  decode "$file" >"$work/decoded"
  if scans; then
    check_saved "$file" "$2"
  elif cmp -s "$work/decoded" "$2"; then
    fail "zbarimg reads $1 back, but the status says: $description"
  fi
}

# --- cases -----------------------------------------------------------------------

step "start at $DPI dpi, window manager: $WM; the boxes and the preview named for screen readers"
launch
poll "$here/accessibility.py" "$pid" labels >/dev/null 2>&1 ||
  fail "accessible names: $("$here/accessibility.py" "$pid" labels 2>&1)"

step "a short text with a comment scans, and zbarimg agrees on the saved file"
set_comment_string "Scan me"
set_text_string "https://example.org/card"
generate_expecting_string "https://example.org/card" "short text"
cp "$work/expected" "$work/short-expected"
generate_until_version 2
scans || fail "the short text does not scan: $description"
[[ $description == *"byte mode (Latin-1)"*"more bytes fit in this version"* ]] ||
  fail "the facts are missing: $description"
save_and_cross_check short "$work/short-expected"

step "Copy Picture in the preview's menu puts the saved pixels on the clipboard"
clipboard_has_png() { xclip -selection clipboard -o -t TARGETS 2>/dev/null | grep -qx image/png; }
copy_picture() {
  focus_main
  xdotool mousemove --window "$main" $((PREVIEW_X + 40)) $((PREVIEW_Y + 40)) click 3
  sleep 0.3
  xdotool key Down Return
  poll_tenths 30 clipboard_has_png
}
poll copy_picture || fail "no picture on the clipboard after Copy Picture"
xclip -selection clipboard -o -t image/png >"$work/copied.png"
[ "$(identify -format '%wx%h' "$work/copied.png")" = "$(identify -format '%wx%h' "$work/out/short.BMP")" ] ||
  fail "the copied picture is $(identify -format '%wx%h' "$work/copied.png")"
[ "$(compare -metric AE "$work/copied.png" "$work/out/short.BMP" null: 2>&1)" = 0 ] ||
  fail "the copied picture differs from the saved file"

step "Save… in the preview's menu opens the save dialog"
focus_main
xdotool mousemove --window "$main" $((PREVIEW_X + 40)) $((PREVIEW_Y + 40)) click 3
sleep 0.3
xdotool key Down Down Return
poll save_dialog_shown || fail "no save dialog from the menu"
dismiss "$save_dialog" Escape

step "300 letters: the verdict follows the comment as it is typed"
printf 'q%.0s' $(seq 300) >"$work/letters"
clear_comment
set_text "$work/letters"
generate_until_version 11
letters_plain=$description
set_comment_string "Scan me to save my contact card"
if [ "$DPI" = 96 ]; then
  [[ $letters_plain == "The picture scans:"* ]] || fail "300 letters without a comment do not scan: $letters_plain"
  expect_verdict "the comment covers part of the symbol. Shorten the comment." 11
fi
save_and_cross_check letters "$work/letters"

step "1,000 bytes without a comment: too small at this size, and a larger window reads"
printf 'q%.0s' $(seq 1000) >"$work/bytes"
clear_comment
set_text "$work/bytes"
generate_until_version 22
[ "$DPI" != 96 ] || expect_verdict "the modules are too small at this size. Enlarge the window." 22
save_and_cross_check bytes "$work/bytes"
place_window "$(scaled 1000)" "$(scaled 720)"
expect_verdict "The picture scans" 22
save_and_cross_check bytes-large "$work/bytes"

step "closing the window ends the program"
close_program || fail "closing the window"
echo "PASS"
