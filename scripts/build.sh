#!/usr/bin/env bash
# Configures (once) and builds into build/; the program folder is build/bin/.
# With --sanitize: into build-sanitize/, with the address, leak and undefined-behaviour sanitizers.
# With --check-includes: into build-check/, each source compiled on its own without precompiled headers, so
# that a source which does not include what it uses fails to compile.
# ZORV_WERROR=ON in the environment turns warnings into errors; ZORV_JOBS sets the parallel jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build
options=(-DZORV_WERROR="${ZORV_WERROR:-OFF}")
if [ "${1:-}" = --sanitize ]; then
  dir=build-sanitize
  options+=(-DZORV_ASAN=ON -DZORV_BUILD_BENCH=OFF)
elif [ "${1:-}" = --check-includes ]; then
  dir=build-check
  options+=(-DZORV_PCH=OFF -DZORV_UNITY=OFF -DZORV_BUILD_BENCH=OFF)
fi
if [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}"
fi
cmake --build "$dir" -j "${ZORV_JOBS:-$(nproc)}"
