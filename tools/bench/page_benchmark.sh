#!/usr/bin/env bash
# Measures the page over the benchmark's song data file (about 100 MiB, 20299 index entries) in
# headless Chromium: the time from choosing the file to the table ready, from a search keystroke
# to the table redrawn, and of the catalogue's download, and the page's peak memory. Builds the
# wasm preset (the page, the tests' puppeteer-core and the native tools in build/wasm/host) and
# the file's maker. Not part of the test suite.
#
#   tools/bench/page_benchmark.sh [rounds]    # 5 rounds by default
set -Eeuo pipefail
trap 'echo "page_benchmark.sh: line $LINENO: $BASH_COMMAND failed" >&2' ERR

root="$(cd "$(dirname "$0")/../.." && pwd)"
rounds="${1:-5}"
cd "$root"
tools/install_deps.sh wasm

echo "== building (wasm preset, build/wasm)"
cmake --preset wasm >/dev/null
cmake --build --preset wasm -j "$(nproc)" >/dev/null
cmake --build build/wasm/host --target make_bench_file >/dev/null

data_dir=""
cleanup() { rm -rf -- "$data_dir"; }
trap cleanup EXIT
data_dir="$(mktemp -d "${TMPDIR:-/tmp}/songbook-bench.XXXXXX")"
songs_file="$data_dir/songs.bin"

echo "== song data file"
build/wasm/host/tools/bench/make_bench_file "$songs_file"
cat "$songs_file" >/dev/null

echo "== the page, $rounds rounds each"
NODE_PATH="$root/build/wasm/tests/web/node_modules" \
  node "$root/tools/bench/page_benchmark.js" "$root/build/wasm/web/page/index.html" \
  "$songs_file" "$rounds"
