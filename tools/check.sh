#!/usr/bin/env bash
# Builds the project with warnings as errors and runs the whole test suite.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
tools/install_deps.sh
jobs="$(nproc)"

cmake -S . -B build/check -G Ninja -DCMAKE_BUILD_TYPE=Release -DSONGTITLES_WERROR=ON
cmake --build build/check -j "$jobs"
ctest --test-dir build/check --output-on-failure -j "$jobs"
