#!/usr/bin/env bash
# Configures (once) and builds into build/; the program folder is build/bin/.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORV_WERROR="${ZORV_WERROR:-OFF}"
fi
cmake --build build -j "${ZORV_JOBS:-2}"
