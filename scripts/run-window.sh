#!/usr/bin/env bash
# Opens the window, or says in one line why it cannot.
set -euo pipefail
program=$1
if [ -z "${DISPLAY:-}" ]; then
  echo "kavrel: no X display (DISPLAY is not set); start it under a virtual one with: xvfb-run -a $program" >&2
  exit 1
fi
exec "$program"
