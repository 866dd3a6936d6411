#!/usr/bin/env bash
# The whole test suite: the build with warnings as errors and its tests (the format descriptions'
# among them), the unit tests of a build without the SIMD paths, the tests of a clang build
# against LLVM's C++ library, the tests built with AddressSanitizer and
# UndefinedBehaviorSanitizer, the Windows build with its tests under wine, the .deb under
# lintian, the WebAssembly build with its unit tests under Node and the page's tests in headless
# Chromium, and each fuzz target for a bounded time (CHECK_FUZZ_SECONDS, 45 by default; 0 skips
# fuzzing). Any failure, sanitizer report, lintian warning or fuzz fault fails the check.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
tools/install_deps.sh fuzz valgrind windows wasm format
jobs="$(nproc)"
fuzz_seconds="${CHECK_FUZZ_SECONDS:-45}"

echo "== tests"
cmake --preset check
cmake --build --preset check -j "$jobs"
ctest --preset check -j "$jobs"

echo "== unit tests without the SIMD paths"
cmake --preset scalar
cmake --build --preset scalar -j "$jobs"
ctest --preset scalar -j "$jobs"

echo "== tests built with clang against LLVM's C++ library"
tools/install_deps.sh libcxx
cmake --preset libcxx
cmake --build --preset libcxx -j "$jobs"
ctest --preset libcxx -j "$jobs"

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
tools/sanitize.sh

echo "== Windows build, tests under wine"
tools/check_windows.sh

echo "== the .deb under lintian"
tools/check_package.sh

echo "== WebAssembly build, unit tests under Node, the page in a browser"
tools/check_wasm.sh

if [ "$fuzz_seconds" -gt 0 ]; then
  echo "== fuzzing, ${fuzz_seconds} s per target"
  tools/fuzz/run_fuzzers.sh "$fuzz_seconds"
fi
echo "== check passed"
