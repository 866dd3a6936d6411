#!/usr/bin/env bash
# Builds the project with g++, AddressSanitizer and UndefinedBehaviorSanitizer in build/sanitize
# (warnings as errors) and runs the whole test suite; any sanitizer report fails its test. The
# sanitizer options are those of the "sanitize" test preset.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
tools/install_deps.sh
jobs="$(nproc)"

cmake --preset sanitize
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize -j "$jobs"
