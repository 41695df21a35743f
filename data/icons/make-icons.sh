#!/usr/bin/env bash
# Renders the hicolor PNGs from the scalable emblem (needs rsvg-convert, from
# librsvg2-bin); run it after changing io.github.kavrel.Kavrel.svg and commit
# the PNGs. The window embeds the 48 px one as its own icon.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "hicolor/${size}x${size}/apps"
  rsvg-convert -w "$size" -h "$size" io.github.kavrel.Kavrel.svg \
    -o "hicolor/${size}x${size}/apps/io.github.kavrel.Kavrel.png"
done
