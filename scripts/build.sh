#!/usr/bin/env bash
# Configures (once) and builds into build/; the program folder is build/bin/.
# With --sanitize: into build-sanitize/, with the address, leak and undefined-behaviour sanitizers.
# ZORV_WERROR=ON in the environment turns warnings into errors; ZORV_JOBS sets the parallel jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build
options=(-DZORV_WERROR="${ZORV_WERROR:-OFF}")
if [ "${1:-}" = --sanitize ]; then
  dir=build-sanitize
  options+=(-DZORV_ASAN=ON -DZORV_BUILD_BENCH=OFF)
fi
if [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}"
fi
cmake --build "$dir" -j "${ZORV_JOBS:-$(nproc)}"
