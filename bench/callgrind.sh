#!/usr/bin/env bash
# Instructions per encode for every workload and library, counted by callgrind:
# each pair runs the driver with COUNT encodes and with none, and the
# difference divided by COUNT is one encode's cost, free of start-up.
#
#   bench/callgrind.sh BUILD_DIR [COUNT]   (COUNT: 4, or $KAVREL_CALLGRIND_COUNT)
# prints "workload<TAB>library<TAB>instructions" lines, in table order.
set -euo pipefail

build=${1:?usage: bench/callgrind.sh BUILD_DIR [COUNT]}
count=${2:-${KAVREL_CALLGRIND_COUNT:-4}}
driver=$build/bench/kavrel_bench_driver
[ -x "$driver" ] || { echo "no driver at $driver: build first" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "valgrind is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Total instructions of one driver run, from callgrind's summary line.
instructions() {
  local out=$1; shift
  valgrind --tool=callgrind --callgrind-out-file="$out" "$driver" "$@" 2>"$out.log" >/dev/null ||
    { cat "$out.log" >&2; return 1; }
  awk '/^summary:/ { print $2 }' "$out"
}

# A pair that fails (an encoder that does not build a symbol yet) gets "-" and
# fails the script at the end, after the others are counted.
per_encode() {
  local workload=$1 library=$2 with without
  if with=$(instructions "$work/$workload.$library.n" "$workload" "$library" "$count") &&
     without=$(instructions "$work/$workload.$library.0" "$workload" "$library" 0); then
    echo $(( (with - without) / count )) >"$work/$workload.$library.result"
  else
    echo - >"$work/$workload.$library.result"
  fi
}

mapfile -t pairs < <("$driver" --list)
jobs_max=$(nproc)
for pair in "${pairs[@]}"; do
  read -r workload library <<<"$pair"
  while [ "$(jobs -rp | wc -l)" -ge "$jobs_max" ]; do wait -n || true; done
  per_encode "$workload" "$library" &
done
wait

status=0
echo "# workload	library	instructions per encode (callgrind, $count encodes minus none)"
for pair in "${pairs[@]}"; do
  read -r workload library <<<"$pair"
  result=$(cat "$work/$workload.$library.result")
  [ "$result" != - ] || status=1
  printf '%s\t%s\t%s\n' "$workload" "$library" "$result"
done
exit $status
