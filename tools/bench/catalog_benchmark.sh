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

for tool in valgrind /usr/bin/time; do
  if ! command -v "$tool" >/dev/null; then
    echo "catalog_benchmark.sh: $tool is needed" >&2
    exit 2
  fi
done

echo "== building (release, $build)"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSONGTITLES_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target songcatalog make_bench_file >/dev/null
mkdir -p "$profiles"
tool="$build/bin/songcatalog"

data_dir=""
cleanup() { rm -rf -- "$data_dir"; }
trap cleanup EXIT
data_dir="$(mktemp -d "${TMPDIR:-/tmp}/songcatalog-bench.XXXXXX")"
songs_file="$data_dir/songs.bin"

echo "== song data file"
"$build/tools/bench/make_bench_file" "$songs_file"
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

echo
echo "== targets, CSV"
printf '  %-28s %10s   at most %-9s %s\n' "instructions, whole process" "${instructions[csv]}" \
  "$most_instructions" "$(verdict "${instructions[csv]}" "value <= $most_instructions")"
printf '  %-28s %10s   under   %-9s %s\n' "peak resident memory, KiB" "${rss[csv]}" \
  "$rss_limit_kib" "$(verdict "${rss[csv]}" "value < $rss_limit_kib")"
echo
echo "callgrind profiles: $profiles/callgrind.out.catalog.<format>"
