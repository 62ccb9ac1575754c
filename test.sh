#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
# With --sanitize: the same in build-sanitize/, a second tree built with the sanitizers.
# Builds and tests run on all cores; ZORV_JOBS sets another number of parallel jobs.
set -euo pipefail
cd "$(dirname "$0")"
dir=build
build_options=()
if [ "${1:-}" = --sanitize ]; then
  dir=build-sanitize
  build_options=(--sanitize)
  shift
fi
scripts/install-deps.sh
scripts/format.sh --check
scripts/build.sh "${build_options[@]}"
cd "$dir"
ctest --output-on-failure -j "${ZORV_JOBS:-$(nproc)}" "$@"
