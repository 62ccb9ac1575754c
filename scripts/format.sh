#!/usr/bin/env bash
# Formats the C++ sources of the repository with clang-format (.clang-format at the root).
# With --check: changes nothing and fails, naming the files, when a source is not formatted.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = --check ]; then
  unformatted=()
  for source in "${sources[@]}"; do
    clang-format --dry-run -Werror "$source" >/dev/null 2>&1 || unformatted+=("$source")
  done
  if [ ${#unformatted[@]} -ne 0 ]; then
    printf 'Not formatted (run scripts/format.sh or cmake --build build --target format):\n' >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    exit 1
  fi
  exit 0
fi
clang-format -i "${sources[@]}"
