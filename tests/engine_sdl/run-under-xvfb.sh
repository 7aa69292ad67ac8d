#!/usr/bin/env bash
# Runs a test program in a virtual X display (a screen tall enough for the portrait window).
# Exits 77, which CTest reads as "skipped", when xvfb-run is not installed.
set -euo pipefail
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run not found: skipping the X11 window tests"
  exit 77
fi
exec xvfb-run -a -s "-screen 0 1280x2048x24" "$@"
