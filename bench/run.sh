#!/usr/bin/env bash
# `make bench`: instructions per encode under callgrind, then the timed run,
# then one Markdown table on standard output (kept as BUILD_DIR/bench/results.md).
# Progress and Google Benchmark's own report go to standard error.
#
#   bench/run.sh BUILD_DIR [Google Benchmark flags]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: bench/run.sh BUILD_DIR [Google Benchmark flags]}
shift
results=$build/bench

echo "Counting instructions with callgrind..." >&2
counted=0
"$here/callgrind.sh" "$build" >"$results/instructions.tsv" || counted=$?
[ $counted -eq 0 ] || echo "some instruction counts are missing (see above)" >&2

echo "Timing..." >&2
"$results/kavrel_benchmark" --instructions="$results/instructions.tsv" "$@" | tee "$results/results.md"
"$here/startup/startup.sh" "$build" | tee -a "$results/results.md"
"$here/cli-bench.sh" "$build" | tee -a "$results/results.md"
exit $counted
