#!/usr/bin/env bash
# The whole test suite: the build with warnings as errors and its tests, the same tests built
# with AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzz target for a bounded time
# (CHECK_FUZZ_SECONDS, 45 by default; 0 skips fuzzing). Any failure, sanitizer report or fuzz
# fault fails the check.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
tools/install_deps.sh fuzz valgrind
jobs="$(nproc)"
fuzz_seconds="${CHECK_FUZZ_SECONDS:-45}"

echo "== tests"
cmake -S . -B build/check -G Ninja -DCMAKE_BUILD_TYPE=Release -DSONGTITLES_WERROR=ON
cmake --build build/check -j "$jobs"
ctest --test-dir build/check --output-on-failure -j "$jobs"

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
tools/sanitize.sh

if [ "$fuzz_seconds" -gt 0 ]; then
  echo "== fuzzing, ${fuzz_seconds} s per target"
  tools/fuzz/run_fuzzers.sh "$fuzz_seconds"
fi
echo "== check passed"
