#!/usr/bin/env bash
# Times complete songtitles runs on a large song data file, side by side with the build of the
# base revision (bench_common.sh: by default the merge base with main): builds both, writes the
# file (about 100 MiB, 20299 index entries) and a 400 MB one with the same songs spread over it,
# and reports, for song 20001 and one song of each other mode, in both states of the page cache
# (as the builder's writes leave the file, and written out, dropped and read back from disk):
# the wall time per run (median and minimum, as a multiple of the base build's and of a program
# that only opens the two files, all timed in turn), the peak resident memory and the minor page
# faults; then the peak resident memory on the 400 MB file in both states, and the system calls
# of a re-run (its files already there) and the instructions of one run, for both builds. Song
# 20001 is held against the targets. Not part of the test suite.
#
#   tools/bench/benchmark.sh [runs]     (runs per song and state, default 200)
#
# The song data files lie in a temporary folder under $TMPDIR (/tmp by default). The runs write
# their title list and dump files into a temporary folder in /dev/shm where there is one: on a
# disk file system, emptying the previous run's title list and writing it anew sets off writeback
# and discards that make the wall times vary by half. The callgrind profiles of the runs are kept
# in build/bench/callgrind/ for callgrind_annotate.
set -Eeuo pipefail
shopt -s inherit_errexit
trap 'echo "benchmark.sh: line $LINENO: $BASH_COMMAND failed" >&2' ERR
# shellcheck source=tools/bench/bench_common.sh
source "$(dirname "$0")/bench_common.sh"

profiles="$bench_build/callgrind"
runs="${1:-200}"
songs=(20001 30001 50001 70001)
target_song=20001
# Runs per state on the 400 MB file, for its peak memory.
large_file_runs=20
large_file_spread=4

# The targets for song 20001.
most_instructions=1000000
most_system_calls=40
rss_limit_kib=$((8 * 1024))
most_wall_ratio=1.0

if ! [[ "$runs" =~ ^[1-9][0-9]*$ ]]; then
  echo "benchmark.sh: runs: not a positive number: $runs" >&2
  exit 2
fi

echo "== building (release): this tree in $bench_build, base $(base_commit)"
build_current songtitles make_bench_file
build_c_programs
base_bin="$(build_base songtitles)"
mkdir -p "$profiles"
tool="$bench_build/bin/songtitles"
base_tool="$base_bin/songtitles"
open_only="$bench_build/bench/open_only"
runner="$bench_build/bench/bench_runner"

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
large_file="$data_dir/songs-large.bin"
mkdir -p "$run_dir/tool" "$run_dir/base"
cd "$run_dir"

echo "== song data files"
"$bench_build/tools/bench/make_bench_file" "$songs_file"
"$bench_build/tools/bench/make_bench_file" "$large_file" "$large_file_spread"

# Every output of a run, byte for byte, as the base build makes it.
same_outputs=yes
for song in "${songs[@]}"; do
  for side in tool base; do
    rm -f "$side"/*
    program="$tool"
    [ "$side" = base ] && program="$base_tool"
    (cd "$side" && "$program" "$song" "$songs_file" titles.txt 2>listing.txt; echo "$?" >status.txt)
  done
  if ! diff -r tool base >/dev/null; then
    same_outputs=no
    echo "song $song: the outputs differ from the base build's" >&2
  fi
  echo "song $song: title list file $(stat -c %s tool/titles.txt) bytes"
done

# The "calls" column of strace's total line, which comes after the three time columns. The run
# is made twice, so that the counted one finds its files there, as a re-run does.
count_system_calls() {
  local program="$1" song="$2"
  "$program" "$song" "$songs_file" titles.txt 2>/dev/null
  strace -f -c -o strace.txt "$program" "$song" "$songs_file" titles.txt 2>/dev/null
  awk '$NF == "total" { print $4 }' strace.txt
}

count_instructions() {
  local program="$1" profile="$2" song="$3"
  valgrind --tool=callgrind --callgrind-out-file="$profile" \
    "$program" "$song" "$songs_file" titles.txt 2>/dev/null
  awk '/^(summary|totals):/ { print $2; exit }' "$profile"
}

declare -A median min rss faults base_median base_rss open_median large_rss large_base_rss
states=(written read_back)
# One line per command from the runner: median ns, minimum ns, peak resident KiB, minor faults.
time_state() {
  local state="$1" song result
  local -a tool_line base_line open_line
  for song in "${songs[@]}"; do
    result="$("$runner" "$runs" -- "$tool" "$song" "$songs_file" titles.txt \
      -- "$base_tool" "$song" "$songs_file" base-titles.txt \
      -- "$open_only" "$songs_file" titles.txt)"
    read -r -a tool_line <<<"$(sed -n 1p <<<"$result")"
    read -r -a base_line <<<"$(sed -n 2p <<<"$result")"
    read -r -a open_line <<<"$(sed -n 3p <<<"$result")"
    median[$state.$song]=${tool_line[0]}
    min[$state.$song]=${tool_line[1]}
    rss[$state.$song]=${tool_line[2]}
    faults[$state.$song]=${tool_line[3]}
    base_median[$state.$song]=${base_line[0]}
    base_rss[$state.$song]=${base_line[2]}
    open_median[$state.$song]=${open_line[0]}
  done
  result="$("$runner" "$large_file_runs" -- "$tool" "$target_song" "$large_file" titles.txt \
    -- "$base_tool" "$target_song" "$large_file" base-titles.txt)"
  large_rss[$state]=$(sed -n 1p <<<"$result" | awk '{ print $3 }')
  large_base_rss[$state]=$(sed -n 2p <<<"$result" | awk '{ print $3 }')
}

echo "== timing: $runs runs per song and state, in turn with the base build and open_only"
cache_as_written "$songs_file"
cache_as_written "$large_file"
time_state written
cache_as_read_back "$songs_file"
cache_as_read_back "$large_file"
time_state read_back

declare -A calls base_calls instructions base_instructions
for song in "${songs[@]}"; do
  calls[$song]=$(count_system_calls "$tool" "$song")
  base_calls[$song]=$(count_system_calls "$base_tool" "$song")
  instructions[$song]=$(count_instructions "$tool" "$profiles/callgrind.out.$song" "$song")
  base_instructions[$song]=$(count_instructions "$base_tool" "$profiles/callgrind.out.base.$song" \
    "$song")
done

for state in "${states[@]}"; do
  echo
  if [ "$state" = written ]; then
    echo "== page cache as the builder's writes leave the file"
  else
    echo "== page cache as it holds the file read back from disk"
  fi
  printf '%-6s %10s %10s %10s %8s %13s %10s %13s %13s\n' song median_us min_us base_us vs_base \
    open_only_us vs_open peak_rss_KiB minor_faults
  for song in "${songs[@]}"; do
    key=$state.$song
    printf '%-6s %10s %10s %10s %8s %13s %10s %13s %13s\n' "$song" \
      "$(microseconds "${median[$key]}")" "$(microseconds "${min[$key]}")" \
      "$(microseconds "${base_median[$key]}")" "$(ratio "${median[$key]}" "${base_median[$key]}")" \
      "$(microseconds "${open_median[$key]}")" "$(ratio "${median[$key]}" "${open_median[$key]}")x" \
      "${rss[$key]}" "${faults[$key]}"
  done
done

echo
echo "== the whole process, this build and the base build"
printf '%-6s %13s %13s %10s %10s\n' song instructions base syscalls base
for song in "${songs[@]}"; do
  printf '%-6s %13s %13s %10s %10s\n' "$song" "${instructions[$song]}" \
    "${base_instructions[$song]}" "${calls[$song]}" "${base_calls[$song]}"
done
echo
echo "== peak resident memory (KiB), song $target_song on the 400 MB file"
printf '  %-22s this build %8s   base %8s\n' "as written" "${large_rss[written]}" \
  "${large_base_rss[written]}"
printf '  %-22s this build %8s   base %8s\n' "read back" "${large_rss[read_back]}" \
  "${large_base_rss[read_back]}"
echo "outputs identical to the base build's: $same_outputs"

# Which calls the target's count is made of, so that what a cut would take is plain to see.
echo
echo "== system calls of a re-run of song $target_song, this build, by call"
count_system_calls "$tool" "$target_song" >/dev/null
awk '$1 ~ /^[0-9.]+$/ && $NF != "total" { printf "  %-20s %4s\n", $NF, $4 }' strace.txt

song=$target_song
echo
echo "== targets, song $song"
target_line "instructions, whole process" "${instructions[$song]}" "at most" "$most_instructions" \
  "value <= $most_instructions"
target_line "system calls, re-run" "${calls[$song]}" "at most" "$most_system_calls" \
  "value <= $most_system_calls"
for state in "${states[@]}"; do
  target_line "peak resident KiB, $state" "${rss[$state.$song]}" "under" "$rss_limit_kib" \
    "value < $rss_limit_kib"
  target_line "peak resident KiB, 400 MB file, $state" "${large_rss[$state]}" "under" \
    "$rss_limit_kib" "value < $rss_limit_kib"
  target_line "median wall / base build's, $state" \
    "$(ratio "${median[$state.$song]}" "${base_median[$state.$song]}")" "at most" \
    "$most_wall_ratio" "value <= $most_wall_ratio"
done
target_line "outputs identical to the base build's" "$same_outputs" "" "yes" "\"$same_outputs\" == \"yes\""
echo
echo "callgrind profiles: $profiles/callgrind.out.<song> (base: callgrind.out.base.<song>)"
