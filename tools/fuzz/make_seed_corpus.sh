#!/usr/bin/env bash
# Writes the fuzz targets' seed corpus, made from small described song data files and rows,
# into FOLDER/<target>/ (default: tests/fuzz/corpus-work/seeds, which is not committed).
# Usage: tools/fuzz/make_seed_corpus.sh [FOLDER]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
folder="${1:-$root/tests/fuzz/corpus-work/seeds}"
"$root/tools/install_deps.sh" fuzz
"$root/tools/fuzz/configure_fuzz_build.sh" make_fuzz_seeds

# A fresh corpus each time, so that seeds dropped from the maker do not linger.
rm -rf "$folder"
"$root/build/fuzz/tests/fuzz/make_fuzz_seeds" "$folder"
# The whole run through real files and the catalogue take the same inputs as the run in memory.
cp -r "$folder/fuzz_run" "$folder/fuzz_run_files"
cp -r "$folder/fuzz_run" "$folder/fuzz_catalog"
for target in "$folder"/*/; do
  echo "seeds: $(find "$target" -type f | wc -l) in $target"
done
