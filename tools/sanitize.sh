#!/usr/bin/env bash
# Builds the project with g++, AddressSanitizer and UndefinedBehaviorSanitizer in build/sanitize
# (warnings as errors) and runs the whole test suite; any sanitizer report fails its test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
tools/install_deps.sh
jobs="$(nproc)"

CC=gcc CXX=g++ cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSONGTITLES_SANITIZE=ON -DSONGTITLES_STATIC=OFF -DSONGTITLES_WERROR=ON
cmake --build build/sanitize -j "$jobs"

export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:print_stacktrace=1"
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1"
ctest --test-dir build/sanitize --output-on-failure -j "$jobs"
