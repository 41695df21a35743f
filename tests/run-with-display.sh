#!/usr/bin/env bash
# Runs a command under a virtual display of its own, started as the window
# tests start theirs, so that it can run beside them.
# Usage: run-with-display.sh WxHxDEPTH COMMAND [ARGUMENT...]
set -euo pipefail
size=$1
shift
# shellcheck source=window-driver.sh
source "$(dirname "$(realpath "$0")")/window-driver.sh"
driver_begin
start_display "$size"
status=0
"$@" || status=$?
exit "$status"
