#!/usr/bin/env bash
# Measures the whole songcatalog catalogue of the benchmark's song data file (about 100 MiB,
# 20299 index entries, 23955 listed songs), side by side with the build of the base revision
# (bench_common.sh: by default the merge base with main). Builds both, writes the file and a
# 400 MB one with the same songs spread over it, then reports for each format the instructions
# of the whole process (callgrind) and whether its output is the base build's byte for byte;
# for the CSV catalogue, in both states of the page cache (as the builder's writes leave the
# file, and written out, dropped and read back from disk), each state made five times, the
# median wall time taken in turn with the base build's, and the peak resident memory on both
# files. The CSV catalogue is held against its targets; it is also timed against a shell loop that gets the same titles from
# songtitles (one run per 1000-song window of each range, each title list converted with iconv).
# Not part of the test suite.
#
#   tools/bench/catalog_benchmark.sh [runs]     (timed runs per layout, default 40)
set -Eeuo pipefail
shopt -s inherit_errexit
trap 'echo "catalog_benchmark.sh: line $LINENO: $BASH_COMMAND failed" >&2' ERR
# shellcheck source=tools/bench/bench_common.sh
source "$(dirname "$0")/bench_common.sh"

profiles="$bench_build/callgrind"
runs="${1:-40}"
large_file_runs=5
large_file_spread=4
formats=(csv tsv jsonl)

# The targets for the CSV catalogue: its wall time as a share of the base build's in each
# state of the page cache.
most_instructions=25000000
rss_limit_kib=$((16 * 1024))
most_share_written=0.78
most_share_read_back=0.65
# TSV and JSON Lines cost at most this much more than CSV.
most_format_excess=0.10
# The catalogue against the same titles got from songtitles, one run per 1000-song window.
largest_share_of_loop=0.125
timing_rounds=7

if ! [[ "$runs" =~ ^[1-9][0-9]*$ ]]; then
  echo "catalog_benchmark.sh: runs: not a positive number: $runs" >&2
  exit 2
fi

echo "== building (release): this tree in $bench_build, base $(base_commit)"
build_current songcatalog songtitles make_bench_file
build_c_programs
base_bin="$(build_base songcatalog)"
mkdir -p "$profiles"
tool="$bench_build/bin/songcatalog"
base_tool="$base_bin/songcatalog"
songtitles="$bench_build/bin/songtitles"
runner="$bench_build/bench/bench_runner"

data_dir=""
cleanup() { rm -rf -- "$data_dir"; }
trap cleanup EXIT
data_dir="$(mktemp -d "${TMPDIR:-/tmp}/songcatalog-bench.XXXXXX")"
songs_file="$data_dir/songs.bin"
large_file="$data_dir/songs-large.bin"

echo "== song data files"
"$bench_build/tools/bench/make_bench_file" "$songs_file"
"$bench_build/tools/bench/make_bench_file" "$large_file" "$large_file_spread"

count_instructions() {
  local program="$1" profile="$2" format="$3"
  valgrind --tool=callgrind --callgrind-out-file="$profile" \
    "$program" --format "$format" "$songs_file" >/dev/null 2>/dev/null
  awk '/^(summary|totals):/ { print $2; exit }' "$profile"
}

declare -A instructions base_instructions bytes rows same
same_outputs=yes
for format in "${formats[@]}"; do
  "$tool" --format "$format" "$songs_file" >"$data_dir/catalog.$format"
  "$base_tool" --format "$format" "$songs_file" >"$data_dir/base-catalog.$format"
  same[$format]=yes
  if ! cmp -s "$data_dir/catalog.$format" "$data_dir/base-catalog.$format"; then
    same[$format]=no
    same_outputs=no
  fi
  bytes[$format]=$(stat -c %s "$data_dir/catalog.$format")
  rows[$format]=$(wc -l <"$data_dir/catalog.$format")
  instructions[$format]=$(count_instructions "$tool" "$profiles/callgrind.out.catalog.$format" \
    "$format")
  base_instructions[$format]=$(count_instructions "$base_tool" \
    "$profiles/callgrind.out.catalog.base.$format" "$format")
done

echo
printf '%-6s %10s %10s %14s %14s %10s %10s\n' format lines bytes instructions base per_row \
  as_base
for format in "${formats[@]}"; do
  printf '%-6s %10s %10s %14s %14s %10s %10s\n' "$format" "${rows[$format]}" \
    "${bytes[$format]}" "${instructions[$format]}" "${base_instructions[$format]}" \
    "$((instructions[$format] / rows[$format]))" "${same[$format]}"
done

# The CSV catalogue and the base build's, in turn, in each state of the page cache. A file read
# back lies in the cache as the kernel lays it out that time, and the two builds' times vary
# with the layout, so each state is made anew `layouts` times and the share of the base build's
# time held against the targets is the median of the layouts'.
layouts=5
declare -A shares rss base_rss faults large_rss large_base_rss
prepare_state() {
  if [ "$1" = written ]; then cache_as_written "$2"; else cache_as_read_back "$2"; fi
}
states=(written read_back)
echo
echo "== CSV catalogue, median of $runs runs in turn with the base build, $layouts layouts per state"
printf '%-10s %7s %10s %10s %8s %13s %10s %13s\n' state layout median_us base_us share \
  peak_rss_KiB base_KiB minor_faults
for state in "${states[@]}"; do
  for ((layout = 1; layout <= layouts; ++layout)); do
    prepare_state "$state" "$songs_file"
    result="$("$runner" "$runs" -- "$tool" "$songs_file" -- "$base_tool" "$songs_file")"
    read -r -a tool_line <<<"$(sed -n 1p <<<"$result")"
    read -r -a base_line <<<"$(sed -n 2p <<<"$result")"
    share="$(ratio "${tool_line[0]}" "${base_line[0]}")"
    shares[$state]+="$share "
    rss[$state]=${tool_line[2]}
    base_rss[$state]=${base_line[2]}
    faults[$state]=${tool_line[3]}
    printf '%-10s %7s %10s %10s %8s %13s %10s %13s\n' "$state" "$layout" \
      "$(microseconds "${tool_line[0]}")" "$(microseconds "${base_line[0]}")" "$share" \
      "${rss[$state]}" "${base_rss[$state]}" "${faults[$state]}"
  done
  prepare_state "$state" "$large_file"
  result="$("$runner" "$large_file_runs" -- "$tool" "$large_file" -- "$base_tool" "$large_file")"
  large_rss[$state]=$(sed -n 1p <<<"$result" | awk '{ print $3 }')
  large_base_rss[$state]=$(sed -n 2p <<<"$result" | awk '{ print $3 }')
done
median_of() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
declare -A median_share
for state in "${states[@]}"; do
  # shellcheck disable=SC2086 # the shares are words
  median_share[$state]=$(median_of ${shares[$state]})
  echo "  $state: median share ${median_share[$state]} of the layouts' ${shares[$state]}"
  echo "  $state: peak resident KiB on the 400 MB file ${large_rss[$state]}, base ${large_base_rss[$state]}"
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
catalog_us=$(median_of "${catalog_times[@]}")
loop_us=$(median_of "${loop_times[@]}")
echo
echo "== against the window loop (read back), median of $timing_rounds rounds"
echo "  songcatalog, CSV                      ${catalog_us} us"
echo "  songtitles per window, then iconv    ${loop_us} us"

echo
echo "== targets, CSV"
target_line "instructions, whole process" "${instructions[csv]}" "at most" "$most_instructions" \
  "value <= $most_instructions"
for format in tsv jsonl; do
  target_line "$format instructions / CSV's" "$(ratio "${instructions[$format]}" \
    "${instructions[csv]}")" "at most" "$(awk -v e="$most_format_excess" 'BEGIN { print 1 + e }')" \
    "value <= 1 + $most_format_excess"
done
target_line "wall / base build's, written" "${median_share[written]}" "at most" \
  "$most_share_written" "value <= $most_share_written"
target_line "wall / base build's, read back" "${median_share[read_back]}" "at most" \
  "$most_share_read_back" "value <= $most_share_read_back"
for state in "${states[@]}"; do
  target_line "peak resident KiB, $state" "${rss[$state]}" "under" "$rss_limit_kib" \
    "value < $rss_limit_kib"
  target_line "peak resident KiB, 400 MB file, $state" "${large_rss[$state]}" "under" \
    "$rss_limit_kib" "value < $rss_limit_kib"
done
target_line "wall time / the window loop" "$(ratio "$catalog_us" "$loop_us")" "at most" \
  "$largest_share_of_loop" "value <= $largest_share_of_loop"
target_line "outputs identical to the base build's" "$same_outputs" "" "yes" \
  "\"$same_outputs\" == \"yes\""
echo
echo "callgrind profiles: $profiles/callgrind.out.catalog.<format> (base: .base.<format>)"
