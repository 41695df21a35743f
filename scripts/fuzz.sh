#!/usr/bin/env bash
# Builds the libFuzzer harnesses in build-fuzz/ and runs them side by side,
# each for FUZZ_SECONDS (default 600). Prints executions, speed and findings
# per harness; exits non-zero when any harness found a crash, a leak, an
# input slower than one second or one that needs more than 2 GB.
# A finding is kept in build-fuzz/artifacts/<harness>/ for replay:
#   build-fuzz/<harness> <file>
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-600}
build=${FUZZ_BUILD_DIR:-build-fuzz}
harnesses=(symbol_facade_fuzzer bmp_writer_fuzzer)
goal=1000000

cmake -S fuzz -B "$build" -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j "$(nproc)"

declare -A pid
for h in "${harnesses[@]}"; do
  # New inputs go to the first folder; the committed seeds stay as they are.
  mkdir -p "$build/corpus/$h"
  rm -rf "$build/artifacts/$h"
  mkdir -p "$build/artifacts/$h"
  seeds=()
  [ -d "fuzz/corpus/$h" ] && seeds=("fuzz/corpus/$h")
  "$build/$h" -max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$h/" "$build/corpus/$h" "${seeds[@]}" >"$build/$h.log" 2>&1 &
  pid[$h]=$!
done

stat() { sed -n "s/^stat::$1: *//p" "$2" | tail -n 1; }

failed=0
passed=0
printf '%-22s %12s %10s %8s %9s  %s\n' harness executions 'exec/s' 'slowest' findings result
for h in "${harnesses[@]}"; do
  rc=0
  wait "${pid[$h]}" || rc=$?
  log="$build/$h.log"
  runs=$(stat number_of_executed_units "$log")
  findings=$(find "$build/artifacts/$h" -type f | wc -l)
  result=ok
  if [ "$rc" -ne 0 ] || [ "$findings" -ne 0 ]; then
    result="FAILED (exit $rc)"
    failed=$((failed + 1))
  elif [ "${runs:-0}" -lt "$goal" ]; then
    result="ok, below the goal of $goal executions"
  fi
  if [ "${result#FAILED}" = "$result" ]; then passed=$((passed + 1)); fi
  printf '%-22s %12s %10s %7ss %9s  %s\n' "$h" "${runs:-?}" "$(stat average_exec_per_sec "$log")" \
    "$(stat slowest_unit_time_sec "$log")" "$findings" "$result"
done

echo "fuzz: $passed passed, $failed failed"

if [ "$failed" -ne 0 ]; then
  for h in "${harnesses[@]}"; do
    if [ -n "$(find "$build/artifacts/$h" -type f)" ] || ! grep -q '^Done ' "$build/$h.log"; then
      echo "---- $h: $build/$h.log (end)"
      tail -n 40 "$build/$h.log"
      find "$build/artifacts/$h" -type f -printf 'finding: %p\n'
    fi
  done
  exit 1
fi
