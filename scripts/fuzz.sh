#!/usr/bin/env bash
# Builds the libFuzzer harnesses in build-fuzz/ and runs them side by side,
# each for FUZZ_SECONDS (default 600) in FUZZ_JOBS parallel processes (default
# half the cores each). Prints executions, speed and findings per harness;
# exits non-zero when any harness found a crash, a leak, an input slower than
# one second or one that needs more than 2 GB.
# A finding is kept in build-fuzz/run/<harness>/artifacts/ for replay:
#   build-fuzz/<harness> <file>
set -euo pipefail
cd "$(dirname "$0")/.."

harnesses=(symbol_facade_fuzzer bmp_writer_fuzzer)
# Texts beyond about 500 code units come from the harness repeating one: short
# inputs keep the executions fast.
declare -A options=([symbol_facade_fuzzer]="-max_len=1024" [bmp_writer_fuzzer]="")
seconds=${FUZZ_SECONDS:-600}
jobs=${FUZZ_JOBS:-$(($(nproc) / ${#harnesses[@]}))}
[ "$jobs" -ge 1 ] || jobs=1
build=$(realpath -m "${FUZZ_BUILD_DIR:-build-fuzz}")
seeds=$(realpath fuzz/corpus)
goal=1000000

cmake -S fuzz -B "$build" -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j "$(nproc)"

declare -A pid
for h in "${harnesses[@]}"; do
  work="$build/run/$h"
  rm -rf "$work/artifacts" "$work"/fuzz-*.log
  mkdir -p "$work/corpus" "$work/artifacts"
  # New inputs go to the first folder (kept between runs); the committed seeds
  # stay as they are. Each job logs to fuzz-<job>.log in the working folder.
  # shellcheck disable=SC2086
  (cd "$work" && exec "$build/$h" -jobs="$jobs" -workers="$jobs" -max_total_time="$seconds" -timeout=1 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/artifacts/" ${options[$h]} \
    corpus "$seeds/$h") >"$work/driver.log" 2>&1 &
  pid[$h]=$!
done

# Sums (or, for the slowest input, the maximum) of one final statistic over the jobs.
total() { cat "$1"/fuzz-*.log 2>/dev/null | awk -v key="stat::$2:" '$1 == key { s += $2 } END { print s + 0 }'; }
slowest() { cat "$1"/fuzz-*.log 2>/dev/null | awk '$1 == "stat::slowest_unit_time_sec:" && $2 > m { m = $2 } END { print m + 0 }'; }

failed=0
passed=0
printf '%-22s %5s %12s %8s %8s %9s  %s\n' harness jobs executions 'exec/s' slowest findings result
for h in "${harnesses[@]}"; do
  rc=0
  wait "${pid[$h]}" || rc=$?
  work="$build/run/$h"
  runs=$(total "$work" number_of_executed_units)
  findings=$(find "$work/artifacts" -type f | wc -l)
  result=ok
  if [ "$rc" -ne 0 ] || [ "$findings" -ne 0 ]; then
    result="FAILED (exit $rc)"
    failed=$((failed + 1))
  elif [ "$runs" -lt "$goal" ]; then
    result="ok, below the goal of $goal executions"
  fi
  if [ "${result#FAILED}" = "$result" ]; then passed=$((passed + 1)); fi
  printf '%-22s %5s %12s %8s %7ss %9s  %s\n' "$h" "$jobs" "$runs" "$(total "$work" average_exec_per_sec)" \
    "$(slowest "$work")" "$findings" "$result"
done

echo "fuzz: $passed passed, $failed failed"

if [ "$failed" -ne 0 ]; then
  for h in "${harnesses[@]}"; do
    work="$build/run/$h"
    for log in "$work"/driver.log "$work"/fuzz-*.log; do
      if grep -qE '^(==[0-9]+==ERROR|SUMMARY|.*Test unit written)' "$log"; then
        echo "---- $log (end)"
        tail -n 40 "$log"
      fi
    done
    find "$work/artifacts" -type f -printf "finding: %p (replay: $build/$h %p)\n"
  done
  exit 1
fi
