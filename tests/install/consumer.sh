#!/usr/bin/env bash
# Builds and runs one of the consumer projects in consumers/ the way another
# project would take the encoder:
#   consumer.sh find-package     WORK ROOT PREFIX     (CMake package of an installed tree)
#   consumer.sh pkg-config       WORK ROOT PREFIX LIBDIR VERSION   (kavrel.pc of an installed tree)
#   consumer.sh add-subdirectory WORK SOURCE          (a checkout, built as a shared library)
set -euo pipefail
kind=$1 work=$2
here=$(dirname "$(realpath "$0")")
rm -rf "$work"
mkdir -p "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }
expect_symbol() {
  local out
  out=$("$1") || fail "the consumer failed: $out"
  [ "$out" = "29 x 29 ok" ] || fail "the consumer printed '$out'"
}
configure() { cmake -S "$here/consumers/$kind" -B "$work" -DCMAKE_BUILD_TYPE= "$@" >"$work.log" 2>&1 || { cat "$work.log"; fail "configure"; }; }
build() { cmake --build "$work" -j 2 >>"$work.log" 2>&1 || { cat "$work.log"; fail "build"; }; }

case $kind in
  find-package)
    root=$3 prefix=$4
    configure -DCMAKE_PREFIX_PATH="$root$prefix" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
    found=$(sed -n 's/^kavrel_DIR:PATH=//p' "$work/CMakeCache.txt")
    [[ $found == "$root$prefix"/* ]] || fail "found kavrel in '$found', not in the installed tree"
    build
    expect_symbol "$work/consumer"
    ;;
  pkg-config)
    root=$3 prefix=$4 libdir=$5 version=$6
    export PKG_CONFIG_LIBDIR="$root$prefix/$libdir/pkgconfig" PKG_CONFIG_SYSROOT_DIR="$root"
    got=$(pkg-config --modversion kavrel) || fail "pkg-config does not know kavrel"
    [ "$got" = "$version" ] || fail "pkg-config says version $got, not $version"
    cp "$here/consumers/pkg-config"/* "$work/"
    make -C "$work" >"$work.log" 2>&1 || { cat "$work.log"; fail "build"; }
    expect_symbol "$work/consumer"
    ;;
  add-subdirectory)
    source=$3
    configure -DKAVREL_SOURCE_DIR="$source" -DBUILD_SHARED_LIBS=ON
    # Only the library: no programs, picture writers, reader, tests, benchmarks,
    # install rules or package.
    for part in app lcl cli picture reader tests bench; do
      [ ! -e "$work/kavrel/$part" ] || fail "Kavrel's $part was configured as well"
    done
    ! grep -q '^CPACK_\|^GTest_DIR\|GTK2\|ZBAR\|^PNG_' "$work/CMakeCache.txt" || fail "Kavrel looked for its own tools"
    build
    expect_symbol "$work/consumer"
    library=$(find "$work/kavrel/qrcode" -name 'libkavrel_qrcode.so.*' -type f)
    [ -n "$library" ] || fail "no shared library built"
    soname=$(readelf -d "$library" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
    [[ $soname == libkavrel_qrcode.so.[0-9]*.[0-9]* ]] || fail "soname is '$soname'"
    readelf -d "$work/consumer" | grep -q "NEEDED.*\[$soname\]" || fail "the consumer does not load $soname"
    echo "shared library $(basename "$library"), soname $soname"
    ;;
  *) fail "unknown consumer $kind" ;;
esac
echo "$kind consumer: built and ran"
