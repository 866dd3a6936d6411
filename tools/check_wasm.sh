#!/usr/bin/env bash
# The WebAssembly build: the libraries and the page built with emscripten in build/wasm (the
# "wasm" preset), the libraries' unit tests run under Node, the page's tests run in headless
# Chromium over the page served on 127.0.0.1 and opened as a file (tests "web.*", which build
# the native programs they compare with in build/wasm/host), and the release page made.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
tools/install_deps.sh wasm
jobs="$(nproc)"

cmake --preset wasm
cmake --build --preset wasm -j "$jobs"
ctest --preset wasm -j "$jobs"
cmake --build --preset wasm --target package
