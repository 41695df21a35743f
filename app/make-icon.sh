#!/usr/bin/env bash
# Draws kavrel-icon.png, the program's 48 × 48, 32-bit icon: a rounded teal
# tile with three finder squares and a few modules in a 7-module grid.
set -euo pipefail
cd "$(dirname "$0")"
finder() {  # finder X Y: a 15-pixel square ring with a 5-pixel centre
  local x=$1 y=$2
  echo "fill white rectangle $x,$y $((x + 14)),$((y + 14))"
  echo "fill '#0f5f66' rectangle $((x + 3)),$((y + 3)) $((x + 11)),$((y + 11))"
  echo "fill white rectangle $((x + 5)),$((y + 5)) $((x + 9)),$((y + 9))"
}
draw="fill '#0f5f66' roundrectangle 0,0 47,47 9,9 $(finder 6 6) $(finder 27 6) $(finder 6 27)
fill white rectangle 27,27 31,31 fill white rectangle 37,32 41,36 fill white rectangle 32,37 36,41"
convert -size 48x48 xc:none -draw "$draw" -define png:color-type=6 PNG32:kavrel-icon.png
