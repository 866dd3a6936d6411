# What both benchmarks share, sourced by benchmark.sh and catalog_benchmark.sh: the builds of
# this tree and of the revision it is measured against, the song data files, the two states of
# the page cache a file can be in, and the verdicts.
#
# The revision measured against is SONGTITLES_BENCH_BASE (any git revision), by default the
# merge base of HEAD with main: the build before the branch's changes. It is built from `git
# archive` in build/bench-base/<commit>/, once per commit.

bench_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
bench_build="$bench_root/build/bench"
"$bench_root/tools/install_deps.sh" bench

# Builds the given targets of this tree in build/bench (release).
build_current() {
  cmake -S "$bench_root" -B "$bench_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DSONGTITLES_TESTS=OFF >/dev/null
  cmake --build "$bench_build" -j 4 --target "$@" >/dev/null
}

# The commit measured against.
base_commit() {
  local base="${SONGTITLES_BENCH_BASE:-}"
  if [ -z "$base" ]; then
    base="$(git -C "$bench_root" merge-base HEAD main 2>/dev/null || git -C "$bench_root" rev-parse HEAD)"
  fi
  git -C "$bench_root" rev-parse --verify "$base^{commit}"
}

# Builds the given targets of the base commit; prints the directory of its programs.
build_base() {
  local commit dir
  commit="$(base_commit)"
  dir="$bench_root/build/bench-base/$commit"
  if [ ! -f "$dir/source/CMakeLists.txt" ]; then
    rm -rf "$dir"
    mkdir -p "$dir/source"
    git -C "$bench_root" archive "$commit" | tar -x -C "$dir/source"
  fi
  cmake -S "$dir/source" -B "$dir/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DSONGTITLES_TESTS=OFF >/dev/null
  cmake --build "$dir/build" -j 4 --target "$@" >/dev/null
  echo "$dir/build/bin"
}

# The page cache as the builder's small writes leave a file (or a copy made with cp): written
# anew, through a copy that replaces it.
cache_as_written() {
  cp "$1" "$1.copy"
  mv "$1.copy" "$1"
}

# The page cache as it holds a file read from disk, where a kernel may keep it in large folios:
# the pages are written out, dropped and read back.
cache_as_read_back() {
  sync "$1"
  dd if="$1" iflag=nocache count=0 status=none
  cat "$1" >/dev/null
}

# "PASS" when the awk condition over `value` holds, "FAIL" otherwise.
verdict() {
  if awk -v value="$1" "BEGIN { exit !($2) }"; then echo PASS; else echo FAIL; fi
}

# One target line: what, the value, the bound's words, the bound, the verdict of the condition.
target_line() {
  printf '  %-44s %12s   %-8s %-10s %s\n' "$1" "$2" "$3" "$4" "$(verdict "$2" "$5")"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
microseconds() { awk -v t="$1" 'BEGIN { printf "%.1f", t / 1000 }'; }

# The C programs of the benchmark: the runner, and the open-only baseline of songtitles.
bench_c_flags=(-std=c11 -O2 -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  -Wformat=2 -Wcast-qual)
build_c_programs() {
  local out="$bench_build/bench"
  mkdir -p "$out"
  local static_flag=()
  # The baseline is linked like songtitles (statically, by default) so that both start alike.
  if grep -q '^SONGTITLES_STATIC:BOOL=ON' "$bench_build/CMakeCache.txt"; then static_flag=(-static); fi
  "${CC:-cc}" "${bench_c_flags[@]}" "${static_flag[@]}" -o "$out/open_only" \
    "$bench_root/tools/bench/open_only.c"
  "${CC:-cc}" "${bench_c_flags[@]}" -o "$out/bench_runner" "$bench_root/tools/bench/bench_runner.c"
}
