#!/usr/bin/env bash
# shellcheck disable=SC2034,SC2154,SC2119  # $program, $main and launch belong to the window driver
# Starts the installed kavrel from a DESTDIR tree under a virtual display,
# checks that its window carries the very icon installed in the hicolor
# theme, makes a symbol with a comment, saves a screenshot of the window for
# the AppStream data and closes the window as a window manager would.
# Usage: installed-window.sh ROOT PREFIX SCREENSHOT.png
set -euo pipefail
root=$1 prefix=$2 screenshot=$3
top=$root$prefix
program=$top/bin/kavrel  # the window driver starts $program
# shellcheck source=tests/window-driver.sh
source "$(dirname "$(realpath "$0")")/../window-driver.sh"
driver_begin
export XDG_DATA_DIRS="$top/share:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}"
start_display 1024x768x24
launch

# _NET_WM_ICON is width, height, then one ARGB word per pixel; the 48 px
# one must be the installed PNG pixel for pixel.
python3 - "$main" "$top/share/icons/hicolor/48x48/apps/io.github.kavrel.Kavrel.png" <<'PY' ||
import subprocess, sys
window, png = sys.argv[1], sys.argv[2]
words = subprocess.run(["xprop", "-id", window, "-notype", "32c", "_NET_WM_ICON"],
                       capture_output=True, text=True, check=True).stdout.split("=", 1)[1]
values = [int(v) & 0xFFFFFFFF for v in words.replace(",", " ").split()]
icons, i = {}, 0
while i + 2 <= len(values):
    w, h = values[i], values[i + 1]
    icons[(w, h)] = values[i + 2:i + 2 + w * h]
    i += 2 + w * h
rgba = subprocess.run(["convert", png, "-depth", "8", "rgba:-"], capture_output=True, check=True).stdout
want = [(rgba[k + 3] << 24) | (rgba[k] << 16) | (rgba[k + 1] << 8) | rgba[k + 2] for k in range(0, len(rgba), 4)]
if icons.get((48, 48)) != want:
    print("icons the window sets:", sorted(icons), file=sys.stderr)
    sys.exit(1)
PY
  fail "the window's icon is not the installed one"

# The desktop entry's StartupWMClass names the window's class, so that a
# dock groups the running window with its launcher.
class=$(sed -n 's/^StartupWMClass=//p' "$top/share/applications/io.github.kavrel.Kavrel.desktop")
xprop -id "$main" WM_CLASS | grep -q ", \"$class\"\$" ||
  fail "the window's class is $(xprop -id "$main" WM_CLASS), the desktop entry says $class"

# A symbol with a comment, as the screenshot should show it.
place_window 760 420
set_comment_string "Kavrel"
set_text_string "https://github.com/kavrel/kavrel"
generate_expecting_string "https://github.com/kavrel/kavrel" "installed window"
mkdir -p "$(dirname "$screenshot")"
timeout 30 import -window "$main" "$screenshot"
close_program || fail "the installed window did not end cleanly"
echo "installed kavrel ran from $prefix/bin; screenshot in $screenshot"
