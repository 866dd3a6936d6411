#!/usr/bin/env bash
# Rewrites the expected outputs of the sample runs, sample/expected/<run>/, from a fresh build:
# each run directory's program runs with its args on the sample song data file, exactly as the
# sample.expected.* tests run it, and the exit status, standard output, standard error and the
# files the run created replace the old ones. Only for a change of output that is meant; review
# it with git diff before committing.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
tools/install_deps.sh
build=build/expected

mapfile -t programs < <(sort -u sample/expected/*/program)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target make_sample "${programs[@]}" >/dev/null
SAMPLE_EXPECTED_REWRITE=1 ctest --test-dir "$build" -R '^sample\.expected\.' --output-on-failure
changes="$(git status --short -- sample/expected)"
echo "${changes:-sample/expected: no change}"
