#!/usr/bin/env bash
# Times complete songtitles runs on a large song data file: builds the release tool in build/bench,
# writes the file (about 100 MiB, 20299 index entries), warms the page cache and then, for song
# 20001 and one song of each other mode, reports the wall time per run (median and minimum, and
# the median as a multiple of a program that only opens the two files, timed in turn with it), the
# peak resident memory, the minor page faults, the number of system calls and the instructions of
# one run. Song 20001 is held against the targets. Not part of the test suite.
#
#   tools/bench/benchmark.sh [runs]     (runs per song, default 200)
#
# The song data file lies in a temporary folder under $TMPDIR (/tmp by default). The runs write
# their title list and dump files into a temporary folder in /dev/shm where there is one: on a
# disk file system, emptying the previous run's title list and writing it anew sets off writeback
# and discards that make the wall times vary by half. The callgrind profiles of the runs are kept
# in build/bench/callgrind/ for callgrind_annotate.
set -Eeuo pipefail
shopt -s inherit_errexit
trap 'echo "benchmark.sh: line $LINENO: $BASH_COMMAND failed" >&2' ERR

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build/bench"
bench_bin="$build/bench"
profiles="$build/callgrind"
runs="${1:-200}"
songs=(20001 30001 50001 70001)
target_song=20001

# The targets for song 20001.
most_instructions=1700000
most_system_calls=60
rss_limit_kib=$((8 * 1024))
most_wall_ratio=3.6

c_flags=(-std=c11 -O2 -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  -Wformat=2 -Wcast-qual)

if ! [[ "$runs" =~ ^[1-9][0-9]*$ ]]; then
  echo "benchmark.sh: runs: not a positive number: $runs" >&2
  exit 2
fi

echo "== building (release, $build)"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSONGTITLES_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target songtitles make_bench_file >/dev/null
mkdir -p "$bench_bin" "$profiles"
# The baseline is linked like songtitles (statically, by default) so that both start alike.
static_flag=()
if grep -q '^SONGTITLES_STATIC:BOOL=ON' "$build/CMakeCache.txt"; then static_flag=(-static); fi
"${CC:-cc}" "${c_flags[@]}" "${static_flag[@]}" -o "$bench_bin/open_only" \
  "$root/tools/bench/open_only.c"
"${CC:-cc}" "${c_flags[@]}" -o "$bench_bin/bench_runner" "$root/tools/bench/bench_runner.c"
tool="$build/bin/songtitles"
open_only="$bench_bin/open_only"
runner="$bench_bin/bench_runner"

data_dir=""
run_dir=""
cleanup() { rm -rf -- "$data_dir" "$run_dir"; }
trap cleanup EXIT
data_dir="$(mktemp -d "${TMPDIR:-/tmp}/songtitles-bench-data.XXXXXX")"
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  run_dir="$(mktemp -d /dev/shm/songtitles-bench-run.XXXXXX)"
else
  run_dir="$(mktemp -d "${TMPDIR:-/tmp}/songtitles-bench-run.XXXXXX")"
fi
songs_file="$data_dir/songs.bin"
cd "$run_dir"

echo "== song data file"
"$build/tools/bench/make_bench_file" "$songs_file"
cat "$songs_file" >/dev/null
for song in "${songs[@]}"; do
  "$tool" "$song" "$songs_file" titles.txt 2>/dev/null
  echo "song $song: title list file $(stat -c %s titles.txt) bytes"
done

have_strace=false
have_valgrind=false
if command -v strace >/dev/null; then have_strace=true; fi
if command -v valgrind >/dev/null; then have_valgrind=true; fi

# The "calls" column of strace's total line, which comes after the three time columns.
count_system_calls() {
  strace -f -c -o strace.txt "$tool" "$1" "$songs_file" titles.txt 2>/dev/null
  awk '$NF == "total" { print $4 }' strace.txt
}

count_instructions() {
  local profile="$profiles/callgrind.out.$1"
  valgrind --tool=callgrind --callgrind-out-file="$profile" \
    "$tool" "$1" "$songs_file" titles.txt 2>/dev/null
  awk '/^(summary|totals):/ { print $2; exit }' "$profile"
}

# "PASS" when the awk condition over `value` holds, "FAIL" otherwise.
verdict() {
  if awk -v value="$1" "BEGIN { exit !($2) }"; then echo PASS; else echo FAIL; fi
}

microseconds() { awk -v t="$1" 'BEGIN { printf "%.1f", t / 1000 }'; }

declare -A median min ratio rss faults calls instructions baseline
echo "== timing: $runs runs per song, each alternating with open_only"
for song in "${songs[@]}"; do
  # One line per command: median ns, minimum ns, peak resident KiB, minor page faults.
  result="$("$runner" "$runs" -- "$tool" "$song" "$songs_file" titles.txt \
    -- "$open_only" "$songs_file" titles.txt)"
  read -r -a timing <<<"$(tr '\n' ' ' <<<"$result")"
  median[$song]=${timing[0]}
  min[$song]=${timing[1]}
  rss[$song]=${timing[2]}
  faults[$song]=${timing[3]}
  baseline[$song]=${timing[4]}
  ratio[$song]=$(awk -v a="${timing[0]}" -v b="${timing[4]}" 'BEGIN { printf "%.2f", a / b }')
  calls[$song]=n/a
  instructions[$song]=n/a
  if $have_strace; then calls[$song]=$(count_system_calls "$song"); fi
  if $have_valgrind; then instructions[$song]=$(count_instructions "$song"); fi
done

echo
printf '%-6s %10s %10s %13s %7s %13s %13s %9s %13s\n' song median_us min_us open_only_us ratio \
  peak_rss_KiB minor_faults syscalls instructions
for song in "${songs[@]}"; do
  printf '%-6s %10s %10s %13s %7s %13s %13s %9s %13s\n' "$song" \
    "$(microseconds "${median[$song]}")" "$(microseconds "${min[$song]}")" \
    "$(microseconds "${baseline[$song]}")" "${ratio[$song]}x" "${rss[$song]}" \
    "${faults[$song]}" "${calls[$song]}" "${instructions[$song]}"
done

song=$target_song
echo
echo "== targets, song $song"
if $have_valgrind; then
  printf '  %-28s %10s   at most %-9s %s\n' "instructions, whole process" \
    "${instructions[$song]}" "$most_instructions" \
    "$(verdict "${instructions[$song]}" "value <= $most_instructions")"
else
  echo "  instructions: valgrind not present, not measured"
fi
if $have_strace; then
  printf '  %-28s %10s   at most %-9s %s\n' "system calls" "${calls[$song]}" \
    "$most_system_calls" "$(verdict "${calls[$song]}" "value <= $most_system_calls")"
else
  echo "  system calls: strace not present, not measured"
fi
printf '  %-28s %10s   under   %-9s %s\n' "peak resident memory, KiB" "${rss[$song]}" \
  "$rss_limit_kib" "$(verdict "${rss[$song]}" "value < $rss_limit_kib")"
printf '  %-28s %10s   at most %-9s %s\n' "median wall / open_only" "${ratio[$song]}x" \
  "${most_wall_ratio}x" "$(verdict "${ratio[$song]}" "value <= $most_wall_ratio")"
echo
echo "callgrind profiles: $profiles/callgrind.out.<song>"
