#!/usr/bin/env bash
# The Windows build: cross-built with mingw-w64 in build/windows (the "windows" preset), every
# test run under wine, and the release zip made. The wine prefix build/windows/wineprefix is
# made once and kept; its server runs for the whole stage, so that tests do not wait for
# wine to start. Wine now and then fails to start a process on a loaded machine: the
# "windows" test preset runs a failed test up to three times.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
tools/install_deps.sh windows
jobs="$(nproc)"
prefix="$root/build/windows/wineprefix"

cmake --preset windows
WINEPREFIX="$prefix" wineserver -p
trap 'WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true' EXIT
# Wine's own services start with the first program.
cmake/wine_run.sh "$prefix" cmd /c exit
cmake --build --preset windows -j "$jobs"
ctest --preset windows -j "$jobs"
cmake --build --preset windows --target package
