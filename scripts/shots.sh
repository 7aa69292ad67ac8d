#!/usr/bin/env bash
# Poses the real game for its screenshots and writes them to docs/screenshots/ (or to DIR):
#   scripts/shots.sh [DIR]
# Builds the posing test program in build/shots (an optimised build without sanitizers, so the
# pictures come quickly) and runs it with GK_SHOTS=DIR. Offscreen: no display needed.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-docs/screenshots}")
mkdir -p "$out"
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake -S . -B build/shots -G Ninja -DCMAKE_BUILD_TYPE=Release -DGK_BUILD_TESTS=ON -DGK_BUILD_BENCH=OFF >/dev/null
ninja -C build/shots -j "$jobs" shots_tests
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy GK_SHOTS="$out" build/shots/tests/shots_tests
echo "screenshots written to $out"
