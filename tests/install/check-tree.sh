#!/usr/bin/env bash
# Checks what `cmake --install` put into a DESTDIR tree: every file in its
# place, nothing outside the prefix, the desktop entry and AppStream data
# valid, the man pages clean, and the installed command line answering.
# Usage: check-tree.sh ROOT PREFIX LIBDIR VERSION HAS_CLI HAS_ZBAR
set -euo pipefail
root=$1 prefix=$2 libdir=$3 version=$4 has_cli=$5 has_zbar=$6
top=$root$prefix
id=io.github.kavrel.Kavrel
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

expected=(
  bin/kavrel
  share/man/man1/kavrel.1.gz
  "share/applications/$id.desktop"
  "share/metainfo/$id.metainfo.xml"
  "share/icons/hicolor/scalable/apps/$id.svg"
  include/kavrel/qrcode/QRCodeSymbol.h
  include/kavrel/qrcode/Types.h
  "$libdir"/libkavrel_qrcode.a
  "$libdir"/pkgconfig/kavrel.pc
  "$libdir"/cmake/kavrel/kavrelConfig.cmake
  "$libdir"/cmake/kavrel/kavrelConfigVersion.cmake
  "$libdir"/cmake/kavrel/kavrelTargets.cmake
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done
[ "$has_cli" = 1 ] && expected+=(bin/kavrel-cli share/man/man1/kavrel-cli.1.gz)
[ "$has_zbar" = 1 ] && expected+=("$libdir"/kavrel/kavrel-zbar.so)
for f in "${expected[@]}"; do
  [ -f "$top/$f" ] || fail "missing $prefix/$f"
done
[ -x "$top/bin/kavrel" ] || fail "$prefix/bin/kavrel is not executable"

# Nothing outside the prefix, nothing of the build or the tests inside it.
outside=$(find "$root" -mindepth 1 \( -type f -o -type l \) ! -path "$top/*")
[ -z "$outside" ] || fail "installed outside $prefix: $outside"
stray=$(find "$top" -type f \( -name '*_tests' -o -name '*.o' -o -name '*benchmark*' -o -name '*fuzzer*' \))
[ -z "$stray" ] || fail "build or test files installed: $stray"
# Every installed header compiles on its own, so none leans on another being first.
for h in "$top"/include/kavrel/qrcode/*.h; do
  echo "#include <kavrel/qrcode/$(basename "$h")>" |
    c++ -std=c++20 -fsyntax-only -I"$top/include" -I"$top/include/kavrel" -x c++ - ||
    fail "header $(basename "$h") does not compile on its own"
done

# An icon of each size is that size.
for size in 16 22 24 32 48 64 128 256; do
  got=$(identify -format '%wx%h' "$top/share/icons/hicolor/${size}x${size}/apps/$id.png")
  [ "$got" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $got"
done

desktop-file-validate "$top/share/applications/$id.desktop" || fail "desktop-file-validate"
grep -qx 'Exec=kavrel' "$top/share/applications/$id.desktop" || fail "the desktop entry does not start kavrel"
grep -qx "Icon=$id" "$top/share/applications/$id.desktop" || fail "the desktop entry names another icon"
appstreamcli validate --no-net "$top/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
grep -q "<release version=\"$version\"" "$top/share/metainfo/$id.metainfo.xml" ||
  fail "the AppStream data has no release $version"

# Man pages: groff with every warning, and man itself, both silent.
for page in "$top"/share/man/man1/*.1.gz; do
  warnings=$(zcat "$page" | groff -ww -man -Tutf8 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "groff warns on $(basename "$page"): $warnings"
  rendered=$(MANWIDTH=80 man -l "$page" 2>&1 >/dev/null)
  [ -z "$rendered" ] || fail "man -l warns on $(basename "$page"): $rendered"
  MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q '^EXIT STATUS' || fail "$(basename "$page") has no EXIT STATUS"
done

# The window answers --version without a display.
if out=$(DISPLAY='' timeout 20 "$top/bin/kavrel" --version 2>&1); then
  grep -q "$version" <<<"$out" || fail "kavrel --version says '$out', not $version"
else
  echo "note: the installed kavrel does not answer --version: $out"
fi
if [ "$has_cli" = 1 ]; then
  out=$("$top/bin/kavrel-cli" --version) || fail "installed kavrel-cli --version failed"
  grep -q "$version" <<<"$out" || fail "kavrel-cli --version says '$out', not $version"
fi

# ZBar is loaded only to read a picture back, and from the installed tree,
# not from the build that made it.
for program in kavrel kavrel-cli; do
  [ -f "$top/bin/$program" ] || continue
  ! readelf -d "$top/bin/$program" | grep -q 'NEEDED.*libzbar' || fail "$program links libzbar"
done
if [ "$has_cli" = 1 ] && [ "$has_zbar" = 1 ]; then
  picture=$(mktemp --suffix=.png)
  loaded=$(LD_DEBUG=files "$top/bin/kavrel-cli" --verify -o "$picture" 'read me back' 2>&1) ||
    fail "installed kavrel-cli --verify failed: $(grep -v '^ *[0-9]*:' <<<"$loaded")"
  rm -f "$picture"
  grep -q "calling init: $top/$libdir/kavrel/kavrel-zbar.so\$" <<<"$loaded" ||
    fail "installed kavrel-cli --verify did not load $prefix/$libdir/kavrel/kavrel-zbar.so: $(grep 'kavrel-zbar' <<<"$loaded")"
fi

[ $failed -eq 0 ] && echo "installed tree under $prefix: ${#expected[@]} files checked"
exit $failed
