#!/usr/bin/env bash
# Installs what the build needs, builds the sanitizer test configuration and runs every test.
# Any sanitizer report fails the run (the sanitizers abort the test that triggers them).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh test
jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir build/test --output-on-failure -j "$jobs" --timeout 600
