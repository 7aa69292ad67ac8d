#!/usr/bin/env bash
# Poses the real game for its screenshots and writes them to docs/screenshots/ (or to DIR):
#   scripts/shots.sh [DIR]
# Builds the posing test program in build/release (optimised, without sanitizers, so the pictures
# come quickly; the test programs are switched on there) and runs it with GK_SHOTS=DIR. Offscreen:
# no display needed. JOBS=N limits the build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-docs/screenshots}")
mkdir -p "$out"
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DGK_BUILD_TESTS=ON >/dev/null
ninja -C build/release -j "$jobs" shots_tests
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy GK_SHOTS="$out" build/release/tests/shots_tests
echo "screenshots written to $out"
