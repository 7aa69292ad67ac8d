#!/usr/bin/env bash
# Runs a test program in a virtual X display (a screen tall enough for the portrait window).
# Exits 77, which CTest reads as "skipped", when xvfb-run is not installed.
#
# LeakSanitizer's own tracer sometimes crashes at exit while the X11/GL libraries' threads are
# going away ("LeakSanitizer has encountered a fatal error", not a leak report). Only that case
# is run once more; a leak, a failed test or any other crash fails at once.
set -uo pipefail
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run not found: skipping the X11 window tests"
  exit 77
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for attempt in 1 2; do
  xvfb-run -a -s "-screen 0 1280x2048x24" "$@" 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  [ "$status" -eq 0 ] && exit 0
  if [ "$attempt" -eq 1 ] && grep -q "LeakSanitizer has encountered a fatal error" "$log" &&
     ! grep -q "ERROR: LeakSanitizer: detected memory leaks" "$log" && grep -q "^\[  PASSED  \]" "$log" &&
     ! grep -q "^\[  FAILED  \]" "$log"; then
    echo "run-under-xvfb: the leak checker's tracer crashed after every test passed; running once more"
    continue
  fi
  exit "$status"
done
