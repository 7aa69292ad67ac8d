#!/usr/bin/env bash
# Installs what the game needs, builds it optimised and runs it: a window where a display exists,
# otherwise a headless run that prints what happened. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh release
exec ./build/release/app/gridkeep "$@"
