#!/usr/bin/env bash
# Starts the installed kavrel from a DESTDIR tree under a virtual display,
# checks that its window carries the very icon installed in the hicolor
# theme, makes a symbol with a comment, saves a screenshot of the window for
# the AppStream data and closes the window as a window manager would.
# Usage: installed-window.sh ROOT PREFIX SCREENSHOT.png
set -euo pipefail

if [ -z "${KAVREL_INSTALL_DISPLAY:-}" ]; then
  KAVREL_INSTALL_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" "$0" "$@"
fi

root=$1 prefix=$2 screenshot=$3
top=$root$prefix
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
export HOME="$work/home" NO_AT_BRIDGE=1
export XDG_DATA_DIRS="$top/share:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}"
mkdir -p "$HOME"
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  [ -f "$work/kavrel.log" ] && sed 's/^/kavrel: /' "$work/kavrel.log" >&2
  exit 1
}

# From a folder of its own, so that nothing of the build tree is near.
(cd "$work" && exec "$top/bin/kavrel") >"$work/kavrel.log" 2>&1 &
pid=$!
main=$(timeout 60 xdotool search --sync --onlyvisible --name '^Kavrel$' | head -n 1) || fail "no window"

# _NET_WM_ICON is width, height, then one ARGB word per pixel; it must be the
# installed 48 px PNG pixel for pixel.
python3 - "$main" "$top/share/icons/hicolor/48x48/apps/io.github.kavrel.Kavrel.png" <<'PY' || fail "the window's icon is not the installed one"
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
got = icons.get((48, 48))
if got != want:
    print("icons set:", sorted(icons), file=sys.stderr)
    sys.exit(1)
PY

# A symbol with a comment, as the screenshot should show it.
xdotool windowsize --sync "$main" 760 420
xdotool windowfocus --sync "$main"
xdotool mousemove --window "$main" 100 80 click 1
xdotool type --delay 5 "https://github.com/kavrel/kavrel"
xdotool mousemove --window "$main" 200 174 click 1
xdotool type --delay 5 "Kavrel"
xdotool mousemove --window "$main" 141 212 click 1
text=
for _ in $(seq 100); do
  sleep 0.1
  import -window "$main" "$work/shot.png"
  text=$(zbarimg --nodbus -q --raw -Sdisable -Sqrcode.enable "$work/shot.png" 2>/dev/null || true)
  [ "$text" = "https://github.com/kavrel/kavrel" ] && break
done
[ "$text" = "https://github.com/kavrel/kavrel" ] || fail "the installed window shows no readable symbol (read: '$text')"
mkdir -p "$(dirname "$screenshot")"
cp "$work/shot.png" "$screenshot"

"$here/../close-window.py" "$main"
rc=0
timeout 30 tail --pid="$pid" -f /dev/null || fail "the window did not close"
wait "$pid" || rc=$?
pid=
[ "$rc" -eq 0 ] || fail "kavrel exited with $rc"
echo "installed kavrel ran from $prefix/bin; screenshot in $screenshot"
