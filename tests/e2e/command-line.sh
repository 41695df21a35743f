#!/usr/bin/env bash
# The command line answers without a display: --help and --version on
# standard output with status 0, a wrong argument and a missing display in
# one line on standard error starting with the program's name.
# Usage: command-line.sh PATH-TO-KAVREL
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  sed 's/^/stdout: /' "$work/out" >&2
  sed 's/^/stderr: /' "$work/err" >&2
  exit 1
}
# Runs the program with ARGUMENTS... and no display; expects STATUS ($1).
run() {
  local expected=$1 status=0
  shift
  env -u DISPLAY timeout 10 "$program" "$@" >"$work/out" 2>"$work/err" || status=$?
  [ "$status" = "$expected" ] || fail "kavrel $*: status $status, not $expected"
}
one_line_error() {
  [ ! -s "$work/out" ] || fail "kavrel $1: wrote to standard output"
  [ "$(wc -l <"$work/err")" = 1 ] && grep -q '^kavrel: ' "$work/err" || fail "kavrel $1: not one line starting 'kavrel: '"
}

for help in --help -h; do
  run 0 "$help"
  grep -q '^Usage: kavrel' "$work/out" || fail "kavrel $help: no usage"
  grep -q -- '--version' "$work/out" || fail "kavrel $help: --version not listed"
  [ ! -s "$work/err" ] || fail "kavrel $help: wrote to standard error"
done

run 0 --version
grep -qx 'kavrel [0-9][0-9.]*' "$work/out" || fail "--version: not 'kavrel VERSION'"
[ ! -s "$work/err" ] || fail "--version: wrote to standard error"

for wrong in --frobnicate extra "--help extra"; do
  # shellcheck disable=SC2086 # the last case is two arguments
  run 2 $wrong
  one_line_error "$wrong"
  grep -q -- "'${wrong##* }'" "$work/err" || fail "kavrel $wrong: the argument is not named"
done

run 1
one_line_error "without a display"
grep -q 'display' "$work/err" || fail "without a display: the display is not named"
echo PASS
