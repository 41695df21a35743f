#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Kavrel need,
# and only those that are missing, so a second run costs a few dpkg queries.
set -euo pipefail

packages=(
  # build
  build-essential cmake pkg-config
  # the window
  libgtk2.0-dev
  # tests and benchmarks
  libgtest-dev libbenchmark-dev valgrind clang libclang-rt-14-dev
  # readers that check our symbols (npm's node-quirc builds against libpng and libjpeg)
  libzbar-dev zbar-tools libpng-dev libjpeg-dev
  # kavrel-cli's SVG drawn as a viewer draws it, and its man page checked
  librsvg2-bin groff man-db
  # peers measured in the benchmark (black boxes), and hyperfine timing their command lines
  libqrencode-dev libqrcodegencpp-dev qrencode zint hyperfine
  # driving the real window under a virtual display
  xvfb xauth xdotool xclip imagemagick dbus-x11 fonts-dejavu-core x11-utils python3
  at-spi2-core python3-pyatspi gir1.2-atspi-2.0 libgail-common libatk-adaptor
)
# node-quirc needs Node.js and npm; a machine that brings its own keeps them.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  packages+=(nodejs npm)
fi

if [ "${1:-}" = "--list" ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
