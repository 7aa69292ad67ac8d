#!/usr/bin/env bash
# Configures and builds one of the project's build directories.
#   scripts/build.sh release   -> build/release  (optimised game and benchmarks)
#   scripts/build.sh test      -> build/test     (tests with AddressSanitizer + UBSan, warnings as errors)
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-release}
shift || true
jobs=$(nproc 2>/dev/null || echo 2)
case "$kind" in
  release)
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DGK_BUILD_TESTS=OFF -DGK_BUILD_BENCH=ON "$@" >/dev/null
    ninja -C build/release -j "$jobs" ;;
  test)
    # -O1 with line tables only: the sanitizers' advice, and it compiles in about 60 % of the time
    # of -O2 -g, which keeps a two-core CI run well inside its budget.
    cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
      -DGK_SANITIZE=ON -DGK_WERROR=ON -DGK_BUILD_TESTS=ON "$@" >/dev/null
    ninja -C build/test -j "$jobs" ;;
  *) echo "usage: scripts/build.sh release|test" >&2; exit 2 ;;
esac
