#!/usr/bin/env bash
# The Windows build: cross-built with mingw-w64 in build/windows (the "windows" preset), every
# test run under wine through cmake/wine_run.sh, and the release zip made. The wine prefix
# build/windows/wineprefix is made once, when the build is configured, and kept. Wine now and
# then fails to start a process on a loaded machine: the "windows" test preset runs a failed
# test up to three times.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
tools/install_deps.sh windows
jobs="$(nproc)"

cmake --preset windows
# Wine's server outlives the tests by a few seconds; the stage ends with it.
trap 'WINEPREFIX="$root/build/windows/wineprefix" wineserver -k 2>/dev/null || true' EXIT
cmake --build --preset windows -j "$jobs"
ctest --preset windows -j "$jobs"
cmake --build --preset windows --target package
