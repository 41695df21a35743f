#!/usr/bin/env bash
# Packages an already built tree with CPack as `make deb` does, then checks
# both Debian packages: control fields, file lists, install into and removal
# from a throwaway dpkg root, and lintian.
# Usage: package-test.sh BUILD_DIR WORK VERSION HAS_CLI HAS_ZBAR
set -euo pipefail
build=$1 work=$2 version=$3 has_cli=$4 has_zbar=$5
rm -rf "$work"
mkdir -p "$work"
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

cpack --config "$build/CPackConfig.cmake" -B "$work" -G DEB >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
arch=$(dpkg --print-architecture)
app=$work/kavrel_${version}_$arch.deb
dev=$work/libkavrel-dev_${version}_$arch.deb
for deb in "$app" "$dev"; do
  [ -f "$deb" ] || { ls "$work" >&2; echo "FAIL: no $(basename "$deb")" >&2; exit 1; }
done

field() { dpkg-deb -f "$1" "$2"; }
[ "$(field "$app" Package)" = kavrel ] || fail "Package of the program is $(field "$app" Package)"
[ "$(field "$dev" Package)" = libkavrel-dev ] || fail "Package of the library is $(field "$dev" Package)"
[ "$(field "$app" Version)" = "$version" ] || fail "Version is $(field "$app" Version)"
[ "$(field "$app" Section)" = graphics ] || fail "Section is $(field "$app" Section)"
# The dependencies are dpkg-shlibdeps' reading of what the programs and ZBar's
# module link: the programs load the module, not libzbar itself. The programs
# of a build tree carry their C++ runtime; the module links the shared one.
depends=$(field "$app" Depends)
libs=(libc6 libgtk2.0-0)
[ "$has_zbar" = 1 ] && libs+=(libzbar0 libstdc++6)
for lib in "${libs[@]}"; do
  grep -q "\b$lib (>=" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
[ -n "$(field "$app" Description | sed -n 2p)" ] || fail "no long description"

not_root=$(dpkg-deb -c "$app" "$dev" 2>/dev/null | awk '$2 != "root/root"' || true)
[ -z "$not_root" ] || fail "files not owned by root: $not_root"
id=io.github.kavrel.Kavrel
app_files=(
  ./usr/bin/kavrel
  "./usr/share/applications/$id.desktop"
  "./usr/share/icons/hicolor/48x48/apps/$id.png"
  "./usr/share/icons/hicolor/scalable/apps/$id.svg"
  "./usr/share/metainfo/$id.metainfo.xml"
  ./usr/share/man/man1/kavrel.1.gz
  ./usr/share/doc/kavrel/copyright
  ./usr/share/doc/kavrel/changelog.gz
)
[ "$has_cli" = 1 ] && app_files+=(./usr/bin/kavrel-cli ./usr/share/man/man1/kavrel-cli.1.gz)
dev_files=(
  ./usr/include/kavrel/qrcode/QRCodeSymbol.h
  ./usr/share/doc/libkavrel-dev/copyright
)
app_list=$(dpkg-deb -c "$app" | awk '{ print $6 }')
dev_list=$(dpkg-deb -c "$dev" | awk '{ print $6 }')
for f in "${app_files[@]}"; do grep -qx -- "$f" <<<"$app_list" || fail "kavrel lacks $f"; done
# The module is private to the programs: in a folder of its own under the library folder.
if [ "$has_zbar" = 1 ]; then
  grep -qx -- '\./usr/lib/\([^/]*/\)\?kavrel/kavrel-zbar\.so' <<<"$app_list" || fail "kavrel lacks its ZBar module"
fi
for f in "${dev_files[@]}"; do grep -qx -- "$f" <<<"$dev_list" || fail "libkavrel-dev lacks $f"; done
for pattern in '/libkavrel_qrcode\.a$' '/pkgconfig/kavrel\.pc$' '/cmake/kavrel/kavrelConfig\.cmake$'; do
  grep -q "$pattern" <<<"$dev_list" || fail "libkavrel-dev has no file matching $pattern"
done
! grep -q '^\./usr/local\|/include/\|\.a$' <<<"$app_list" || fail "kavrel carries development or /usr/local files"
! grep -q '^\./usr/local\|/bin/' <<<"$dev_list" || fail "libkavrel-dev carries programs or /usr/local files"
dpkg-deb -x "$dev" "$work/dev-files"
pc=$(find "$work/dev-files" -name kavrel.pc)
grep -qx 'prefix=/usr' "$pc" || fail "kavrel.pc in the package has $(grep '^prefix=' "$pc")"

# Install and remove with dpkg itself, in a root of its own; the libraries
# the program needs are not there, which only the dependency check notices.
if [ "$(id -u)" -eq 0 ]; then
  root=$work/root
  mkdir -p "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/info"
  touch "$root/var/lib/dpkg/status"
  dpkg --root="$root" --force-depends --force-script-chrootless -i "$app" "$dev" >"$work/dpkg.log" 2>&1 ||
    { cat "$work/dpkg.log"; fail "dpkg -i into a throwaway root"; }
  [ -x "$root/usr/bin/kavrel" ] || fail "dpkg -i left no /usr/bin/kavrel"
  dpkg --root="$root" --force-depends --force-script-chrootless --purge kavrel libkavrel-dev >>"$work/dpkg.log" 2>&1 ||
    { cat "$work/dpkg.log"; fail "dpkg --purge"; }
  left=$(find "$root" \( -type f -o -type l \) ! -path "$root/var/lib/dpkg/*" ! -path "$root/var/log/*")
  [ -z "$left" ] || fail "files left after dpkg --purge: $left"
else
  echo "not root: the dpkg install and removal are left out"
fi

# lintian: no errors; the warnings are shown.
if command -v lintian >/dev/null; then
  lintian --tag-display-limit 0 "$app" "$dev" >"$work/lintian.log" 2>&1 || true
  sed 's/^/lintian: /' "$work/lintian.log"
  ! grep -q '^E: ' "$work/lintian.log" || fail "lintian reports errors"
else
  echo "lintian not found: the package is not linted"
fi

[ $failed -eq 0 ] && echo "packages $(basename "$app") and $(basename "$dev") checked"
exit $failed
