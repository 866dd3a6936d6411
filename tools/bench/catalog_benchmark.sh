#!/usr/bin/env bash
# Measures the whole songcatalog catalogue of the benchmark's song data file (about 100 MiB,
# 20299 index entries, 23955 listed songs): builds the release tool in build/bench, writes the
# file, then reports for each format the instructions of the whole process (callgrind), the peak
# resident memory and the wall time of one run, and holds the CSV catalogue against its targets.
# Not part of the test suite.
#
#   tools/bench/catalog_benchmark.sh
set -Eeuo pipefail
shopt -s inherit_errexit
trap 'echo "catalog_benchmark.sh: line $LINENO: $BASH_COMMAND failed" >&2' ERR

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build/bench"
profiles="$build/callgrind"

# The targets for the CSV catalogue.
most_instructions=40000000
rss_limit_kib=$((16 * 1024))
# The catalogue against the same titles got from songtitles, one run per 1000-song window.
largest_share_of_loop=0.125
timing_rounds=7

for tool in valgrind /usr/bin/time; do
  if ! command -v "$tool" >/dev/null; then
    echo "catalog_benchmark.sh: $tool is needed" >&2
    exit 2
  fi
done

echo "== building (release, $build)"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSONGTITLES_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target songcatalog songtitles make_bench_file >/dev/null
mkdir -p "$profiles"
tool="$build/bin/songcatalog"
songtitles="$build/bin/songtitles"

data_dir=""
cleanup() { rm -rf -- "$data_dir"; }
trap cleanup EXIT
data_dir="$(mktemp -d "${TMPDIR:-/tmp}/songcatalog-bench.XXXXXX")"
songs_file="$data_dir/songs.bin"

echo "== song data file"
"$build/tools/bench/make_bench_file" "$songs_file"
# Both ways are timed on the file as the page cache holds a file read from disk, not as the
# builder's writes left it: its pages are written out, dropped and read back. (Read back, a
# kernel may hold the file in large folios, which map at a fraction of the cost of pages left
# by small writes.)
sync "$songs_file"
dd if="$songs_file" iflag=nocache count=0 status=none
cat "$songs_file" >/dev/null

count_instructions() {
  local profile="$profiles/callgrind.out.catalog.$1"
  valgrind --tool=callgrind --callgrind-out-file="$profile" \
    "$tool" --format "$1" "$songs_file" >/dev/null 2>/dev/null
  awk '/^(summary|totals):/ { print $2; exit }' "$profile"
}

# Peak resident KiB and wall seconds of one run, from GNU time.
measure_run() {
  /usr/bin/time -f '%M %e' -o "$data_dir/time.txt" "$tool" --format "$1" "$songs_file" \
    >"$data_dir/catalog.$1"
  cat "$data_dir/time.txt"
}

verdict() {
  if awk -v value="$1" "BEGIN { exit !($2) }"; then echo PASS; else echo FAIL; fi
}

declare -A instructions rss seconds bytes rows
for format in csv tsv jsonl; do
  read -r rss[$format] seconds[$format] <<<"$(measure_run "$format")"
  bytes[$format]=$(stat -c %s "$data_dir/catalog.$format")
  rows[$format]=$(wc -l <"$data_dir/catalog.$format")
  instructions[$format]=$(count_instructions "$format")
done

echo
printf '%-6s %10s %10s %14s %13s %8s\n' format lines bytes instructions peak_rss_KiB wall_s
for format in csv tsv jsonl; do
  printf '%-6s %10s %10s %14s %13s %8s\n' "$format" "${rows[$format]}" "${bytes[$format]}" \
    "${instructions[$format]}" "${rss[$format]}" "${seconds[$format]}"
done

# The way to the same titles without songcatalog: songtitles for every 1000-song window of each
# range, each title list converted to UTF-8 with iconv.
titles_by_windows() {
  local work="$data_dir/windows"
  mkdir -p "$work"
  (
    cd "$work"
    for range in "20001 27939 UTF-16LE" "30001 33642 LATIN1" "50001 59999 UTF-16LE" \
      "70001 79999 UTF-16LE"; do
      read -r first last encoding <<<"$range"
      for ((song = first; song <= last; song += 1000)); do
        "$songtitles" "$song" "$songs_file" titles.txt 2>/dev/null || true
        iconv -f "$encoding" -t UTF-8 titles.txt >/dev/null
      done
    done
  )
}

# Median wall time in microseconds of each way, timed in turn in the same rounds.
catalog_times=()
loop_times=()
for ((round = 0; round < timing_rounds; ++round)); do
  # The clock in microseconds, read without starting a process.
  start=${EPOCHREALTIME/./}
  "$tool" "$songs_file" >/dev/null
  catalog_times+=($((${EPOCHREALTIME/./} - start)))
  start=${EPOCHREALTIME/./}
  titles_by_windows
  loop_times+=($((${EPOCHREALTIME/./} - start)))
done
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
catalog_us=$(median "${catalog_times[@]}")
loop_us=$(median "${loop_times[@]}")
share=$(awk -v a="$catalog_us" -v b="$loop_us" 'BEGIN { printf "%.3f", a / b }')
echo
echo "== wall time, median of $timing_rounds rounds"
echo "  songcatalog, CSV                      ${catalog_us} us"
echo "  songtitles per window, then iconv    ${loop_us} us"

echo
echo "== targets, CSV"
printf '  %-28s %10s   at most %-9s %s\n' "instructions, whole process" "${instructions[csv]}" \
  "$most_instructions" "$(verdict "${instructions[csv]}" "value <= $most_instructions")"
printf '  %-28s %10s   under   %-9s %s\n' "peak resident memory, KiB" "${rss[csv]}" \
  "$rss_limit_kib" "$(verdict "${rss[csv]}" "value < $rss_limit_kib")"
printf '  %-28s %10s   at most %-9s %s\n' "wall time / the window loop" "$share" \
  "$largest_share_of_loop" "$(verdict "$share" "value <= $largest_share_of_loop")"
echo
echo "callgrind profiles: $profiles/callgrind.out.catalog.<format>"
