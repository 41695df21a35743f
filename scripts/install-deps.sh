#!/usr/bin/env bash
# Installs the Debian packages that one kind of work on Kavrel needs, and only
# those that are missing, so a second run costs a few dpkg queries.
#   scripts/install-deps.sh [--list] [GROUP...]   (default: run)
# Groups: run (build and run the programs), test (every test of `make test`),
# deb (build and check the Debian package), bench (the benchmark and its
# peers), fuzz (the libFuzzer harnesses). One package per line, so that adding
# one is a one-line change.
set -euo pipefail

# Build the programs and the library, and link what they link.
run=(
  build-essential
  cmake
  pkg-config
  libgtk2.0-dev
  libpng-dev
  libzbar-dev
)

# The tests: GoogleTest, memcheck, the readers that check our symbols, the
# real window under a virtual display, and the installed files' validators.
test=(
  libgtest-dev
  valgrind
  # readers (npm's node-quirc builds against libpng and libjpeg)
  zbar-tools
  libjpeg-dev
  # driving the real window under a virtual display
  xvfb
  xauth
  xdotool
  xclip
  imagemagick
  dbus-x11
  fonts-dejavu-core
  x11-utils
  python3
  at-spi2-core
  python3-pyatspi
  gir1.2-atspi-2.0
  libgail-common
  libatk-adaptor
  # a session bus of its own for the screen-reader tests (dbus-daemon)
  dbus
  openbox
  # kavrel-cli's SVG drawn as a viewer draws it, and the encoders whose versions its levels match
  librsvg2-bin
  libqrencode-dev
  libqrcodegencpp-dev
  # the installed tree: desktop entry, AppStream metadata, man pages
  desktop-file-utils
  appstream
  groff
  man-db
)

# The Debian package: dpkg-shlibdeps, the file utility CPack asks, lintian.
deb=(
  dpkg-dev
  file
  lintian
)

# The benchmark and the encoders it measures against (black boxes).
bench=(
  libbenchmark-dev
  libqrencode-dev
  libqrcodegencpp-dev
  qrencode
  zint
  hyperfine
  valgrind
)

# The libFuzzer harnesses.
fuzz=(
  clang
  libclang-rt-14-dev
)

list=false
if [ "${1:-}" = "--list" ]; then
  list=true
  shift
fi
[ $# -gt 0 ] || set -- run

packages=()
for group in "$@"; do
  case $group in
    run | test | deb | bench | fuzz) ;;
    *) echo "install-deps.sh: unknown group '$group' (run, test, deb, bench, fuzz)" >&2; exit 2 ;;
  esac
  declare -n members=$group
  packages+=("${members[@]}")
  unset -n members
  # node-quirc needs Node.js and npm; a machine that brings its own keeps them.
  if [ "$group" = test ] && { ! command -v node >/dev/null || ! command -v npm >/dev/null; }; then
    packages+=(nodejs npm)
  fi
done
mapfile -t packages < <(printf '%s\n' "${packages[@]}" | awk '!seen[$0]++')

if $list; then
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
