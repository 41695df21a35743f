#!/usr/bin/env bash
# Start-up of the Kavrel window against a bare GTK 2 window built beside it:
# the time from the process's start until its window is mapped, and its
# resident memory once settled; medians of interleaved runs under a virtual
# display at 96 dpi without a window manager. One Markdown table on standard
# output, progress on standard error.
#
#   bench/startup/startup.sh BUILD_DIR [RUNS]
set -euo pipefail

build=${1:?usage: bench/startup/startup.sh BUILD_DIR [RUNS]}
runs=${2:-25}
probe=$build/bench/startup/kavrel_startup_probe
floor=$build/bench/startup/kavrel_bare_window
kavrel=$build/app/kavrel
for file in "$probe" "$floor" "$kavrel"; do
  [ -x "$file" ] || { echo "startup.sh: $file is not built" >&2; exit 1; }
done

if [ -z "${KAVREL_STARTUP_DISPLAY:-}" ]; then
  KAVREL_STARTUP_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" "$0" "$@"
fi
export NO_AT_BRIDGE=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work

echo "Start-up: $runs interleaved runs of each..." >&2
# One warm-up each, so the first measured run does not pay for a cold page cache.
"$probe" 0 "$floor" >/dev/null
"$probe" 0 "$kavrel" >/dev/null
for ((i = 0; i < runs; i++)); do
  "$probe" 300 "$floor" >>"$work/floor"
  "$probe" 300 "$kavrel" >>"$work/kavrel"
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
floor_ms=$(cut -d' ' -f1 "$work/floor" | median)
kavrel_ms=$(cut -d' ' -f1 "$work/kavrel" | median)
floor_kb=$(cut -d' ' -f2 "$work/floor" | median)
kavrel_kb=$(cut -d' ' -f2 "$work/kavrel" | median)

awk -v fm="$floor_ms" -v km="$kavrel_ms" -v fk="$floor_kb" -v kk="$kavrel_kb" -v runs="$runs" 'BEGIN {
  ratio = km / fm; extra = (kk - fk) / 1024
  printf "\n| start-up (median of %d) | mapped after | resident |\n|---|---:|---:|\n", runs
  printf "| bare GTK 2 window | %.1f ms | %.1f MB |\n", fm, fk / 1024
  printf "| Kavrel | %.1f ms | %.1f MB |\n", km, kk / 1024
  printf "| Kavrel / floor | %.2fx (goal 1.3x) %s | +%.1f MB (goal 8 MB) %s |\n", ratio,
    ratio <= 1.3 ? "met" : "MISSED", extra, extra <= 8 ? "met" : "MISSED"
}'
