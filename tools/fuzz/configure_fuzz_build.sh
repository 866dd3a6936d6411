#!/usr/bin/env bash
# Configures the clang build with libFuzzer and the sanitizers in build/fuzz and builds the
# targets named as arguments. Used by make_seed_corpus.sh and run_fuzzers.sh.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build/fuzz"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSONGTITLES_FUZZ=ON -DSONGTITLES_SANITIZE=ON -DSONGTITLES_STATIC=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target "$@"
