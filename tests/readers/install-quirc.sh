#!/usr/bin/env bash
# Installs node-quirc into DEST (a folder of the build tree) from our
# package.json, building its native reader against the system's Node.js.
# A second run with the same package.json and a built reader does nothing.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")" && pwd)
dest=${1:?usage: install-quirc.sh DEST}
addon=$dest/node_modules/node-quirc/build/Release/node-quirc.node

mkdir -p "$dest"
if [ -f "$addon" ] && cmp -s "$source_dir/package.json" "$dest/package.json"; then
  exit 0
fi

for tool in node npm; do
  command -v "$tool" >/dev/null || { echo "install-quirc.sh: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done

cp "$source_dir/package.json" "$dest/package.json"
cd "$dest"
# node-gyp would otherwise download Node's headers; the system has them.
if [ -f /usr/include/node/node.h ]; then
  export npm_config_nodedir=/usr
fi
npm install --no-audit --no-fund --no-package-lock --loglevel=error
# An npm that blocked the build script leaves the package without its addon.
[ -f "$addon" ] || npm rebuild node-quirc --loglevel=error
[ -f "$addon" ] || { echo "install-quirc.sh: node-quirc did not build" >&2; exit 1; }
