#!/usr/bin/env bash
# kavrel-cli against the peers' command lines, as a script uses them: one PNG
# per process (hyperfine, many runs), and batch throughput writing 10,000 PNGs
# of distinct 60-byte URLs. All at level L, 3 pixels per module, a 4-module
# quiet zone; every batch file is read back with zbarimg before its rate
# counts. Prints one Markdown table on standard output; progress on standard error.
#
#   bench/cli-bench.sh BUILD_DIR [COUNT]     (COUNT URLs, default 10000)
set -euo pipefail

build=$(cd "${1:?usage: bench/cli-bench.sh BUILD_DIR [COUNT]}" && pwd)
count=${2:-10000}
cli=$build/cli/kavrel-cli
cores=$(nproc)
for tool in "$cli" qrencode zint zbarimg hyperfine; do
  command -v "$tool" >/dev/null || { echo "cli-bench.sh: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/kavrel-cli-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

url='https://example.com/shop/item/000042?ref=newsletter&utm=qr1'  # 60 bytes
echo "One symbol per process (hyperfine)..." >&2
hyperfine -N --style none --warmup 20 --runs 300 --export-json single.json \
  "$cli -l L -s 3 -m 4 -o kavrel.png $url" \
  "qrencode -l L -s 3 -m 4 -o qrencode.png $url" >&2
single_ms() {  # mean and standard deviation of command $1 in ms
  python3 -c 'import json,sys; r=json.load(open("single.json"))["results"][int(sys.argv[1])]; print("%.2f ± %.2f" % (r["mean"]*1e3, r["stddev"]*1e3))' "$1"
}

# Distinct URLs of exactly 60 bytes.
python3 -c '
import sys
for n in range(int(sys.argv[1])):
    print(("https://example.com/shop/item/%07d?ref=" % n + "abcdefghijklmnopqrstuvwxyz")[:60])' "$count" >urls.txt

# Every PNG in folder $1 must hold one of the URLs, and all URLs must be there.
check_folder() {
  local files
  files=$(find "$1" -name '*.png' | wc -l)
  [ "$files" -eq "$count" ] || { echo "cli-bench.sh: $1 holds $files PNGs, not $count" >&2; return 1; }
  find "$1" -name '*.png' -print0 |
    xargs -0 -n 500 -P "$cores" sh -c 'zbarimg -q --raw --nodbus -Sdisable -Sqrcode.enable "$@" >"$0.$$.txt"' "$1/.read"
  cat "$1"/.read.*.txt | sort >decoded.txt
  sort urls.txt | cmp -s - decoded.txt || { echo "cli-bench.sh: $1 does not read back to the URLs" >&2; return 1; }
}

rates=()
run_batch() {  # label, folder, command...
  local label=$1 folder=$2
  shift 2
  rm -rf "$folder" && mkdir "$folder"
  echo "$label..." >&2
  local start end
  start=$(date +%s.%N)
  "$@"
  end=$(date +%s.%N)
  check_folder "$folder"
  local rate
  rate=$(python3 -c "print(round($count / ($end - $start)))")
  rates+=("$label|$rate")
  rm -rf "$folder"
}

qrencode_loop() {
  local n=0 line
  while IFS= read -r line; do
    n=$((n + 1))
    qrencode -l L -s 3 -m 4 -o "q/$n.png" "$line"
  done <urls.txt
}

run_batch "zint --batch" z zint --batch -b QRCODE --secure=1 --scale=1.5 --quietzones -o 'z/~~~~~~.png' -i urls.txt
run_batch "qrencode in a shell loop" q qrencode_loop
jobs_list=(1 2 4 8)
[ "$cores" -gt 8 ] && jobs_list+=("$cores")
for jobs in "${jobs_list[@]}"; do
  [ "$jobs" -le "$cores" ] || continue
  run_batch "kavrel-cli --batch -j $jobs" k "$cli" --batch urls.txt -l L -s 3 -m 4 -j "$jobs" -o 'k/{n:6}.png'
done

rate_of() {
  local r
  for r in "${rates[@]}"; do
    if [ "${r%%|*}" = "$1" ]; then echo "${r##*|}"; fi
  done
}
zint_rate=$(rate_of "zint --batch")
one_rate=$(rate_of "kavrel-cli --batch -j 1")

echo "## kavrel-cli against qrencode and zint ($cores cores, $count URLs of 60 bytes, level L, 3 px/module, margin 4)"
echo
echo "| one PNG per process | mean ± sd |"
echo "|---|---:|"
echo "| kavrel-cli | $(single_ms 0) ms |"
echo "| qrencode -o | $(single_ms 1) ms |"
echo
echo "| batch of $count PNGs, each read back by zbarimg | symbols/s | × zint --batch | × (N × kavrel -j 1) |"
echo "|---|---:|---:|---:|"
for r in "${rates[@]}"; do
  label=${r%%|*} rate=${r##*|}
  scaling=""
  if [[ $label == "kavrel-cli --batch -j "* ]]; then
    jobs=${label##* }
    scaling=$(python3 -c "print('%.2f' % ($rate / ($jobs * $one_rate)))")
  fi
  echo "| $label | $rate | $(python3 -c "print('%.2f' % ($rate / $zint_rate))") | $scaling |"
done
