#!/usr/bin/env bash
# Builds the fuzzing programs of the readers into build-fuzz/ (clang, libFuzzer, the address, leak and
# undefined-behaviour sanitizers) and runs each for a short time from its seeds in tests/fuzz/corpus/.
# A crash, a leak, undefined behaviour or one input that takes longer than the time out fails the run; the
# input that did it is left in build-fuzz/artifacts/.
# ZORV_FUZZ_SECONDS: how long each program runs (25 s by default).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build-fuzz
seconds="${ZORV_FUZZ_SECONDS:-25}"
if [ ! -f "$dir/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORV_FUZZ=ON -DZORV_BUILD_BENCH=OFF
fi
cmake --build "$dir" -j "${ZORV_JOBS:-2}" --target fuzzers

# What the programs find goes into a folder of the run's own; the committed seeds stay as they are.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$dir/artifacts"
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 LANG=C.UTF-8 XDG_RUNTIME_DIR="$work"
failed=0
for seeds in tests/fuzz/corpus/*/; do
  name="$(basename "$seeds")"
  mkdir "$work/$name"
  if "$dir/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=32768 -print_final_stats=1 \
    -artifact_prefix="$dir/artifacts/$name-" "$work/$name" "$seeds" >"$work/$name.log" 2>&1; then
    echo "fuzz_$name: $(grep -o 'stat::number_of_executed_units: [0-9]*' "$work/$name.log" | cut -d' ' -f2 ||
      true) inputs, $(ls "$work/$name" | wc -l) new"
  else
    echo "fuzz_$name failed:" >&2
    tail -n 60 "$work/$name.log" >&2
    failed=1
  fi
done
exit "$failed"
