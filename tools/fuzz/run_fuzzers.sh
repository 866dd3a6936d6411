#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) in
# build/fuzz, makes the seed corpus and runs each target for SECONDS; all targets run at once.
# Prints each target's fuzzing time and executions and appends them to
# tests/fuzz/corpus-work/fuzz-log.txt. Exits with status 1 if a target found a fault; each fault's
# input, and a minimized copy of it, are kept in tests/fuzz/corpus-work/artifacts/<target>/.
#
# Usage: tools/fuzz/run_fuzzers.sh SECONDS [TARGET...]
# FUZZ_FORKS=N runs N worker processes per target (libFuzzer's -fork=N, which goes on past
# faults); the default 0 runs one process per target, which stops at the first fault.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
all_targets=(fuzz_convert_title fuzz_run fuzz_run_files fuzz_catalog)

if [ $# -lt 1 ] || ! [[ "$1" =~ ^[0-9]+$ ]]; then
  echo "run_fuzzers.sh: arguments: expected SECONDS [TARGET...]" >&2
  exit 2
fi
seconds="$1"
shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all_targets[@]}")
forks="${FUZZ_FORKS:-0}"

"$root/tools/install_deps.sh" fuzz
"$root/tools/fuzz/configure_fuzz_build.sh" "${targets[@]}"
work="$root/tests/fuzz/corpus-work"
"$root/tools/fuzz/make_seed_corpus.sh" "$work/seeds"

fuzzers="$root/build/fuzz/tests/fuzz"
logs="$root/build/fuzz/fuzz-logs"
stamp="$(date +%Y%m%d-%H%M%S)"
mkdir -p "$logs"
# fuzz_run makes a directory per process; those of crashed processes are removed at the end.
run_tmp="$(mktemp -d "$root/build/fuzz/run-tmp.XXXXXX")"
trap 'rm -rf "$run_tmp"' EXIT

# Title rows are at most 267 bytes; a whole song data file needs more than 64 KiB to hold
# records, and the largest seed holds about 100 KB.
max_len_of() {
  case "$1" in
    fuzz_run | fuzz_run_files | fuzz_catalog) echo 131072 ;;
    *) echo 1024 ;;
  esac
}

faults_in() {
  find "$work/artifacts/$1" -maxdepth 1 -type f \
    \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | sort
}

run_target() {
  local target="$1" log="$2"
  local options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048
                 -max_len="$(max_len_of "$target")" -use_value_profile=1 -print_final_stats=1
                 -artifact_prefix="$work/artifacts/$target/")
  # The whole-run targets and the catalogue read the same inputs and share one dictionary.
  local dict="$root/tools/fuzz/${target%_files}.dict"
  [ "$target" = fuzz_catalog ] && dict="$root/tools/fuzz/fuzz_run.dict"
  [ -f "$dict" ] && options+=(-dict="$dict")
  if [ "$forks" -gt 0 ]; then
    options+=(-fork="$forks" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
  fi
  local started="$SECONDS"
  # The fuzzer's own status tells of a fault; the artifacts are counted afterwards.
  (cd "$work" && TMPDIR="$run_tmp" "$fuzzers/$target" "${options[@]}" \
    "$work/corpus/$target" "$work/seeds/$target" >"$log" 2>&1) || echo $? >"$log.status"
  echo $((SECONDS - started)) >"$log.elapsed"
}

# A single process prints its final stats; a forked run's parent prints progress lines
# "#<executions>: cov: ..." and, at the end, "INFO: exiting: <status> time: <seconds>s". After a
# fault a single process's last progress line "#<executions> ..." is the best count there is.
executions_in() {
  local log="$1"
  { grep '^stat::number_of_executed_units:' "$log" | tail -1 | awk '{print $2}' | grep . ; } ||
    { grep -E '^#[0-9]+' "$log" | tail -1 | sed -E 's/^#([0-9]+).*/\1/' | grep . ; } ||
    echo "?"
}

seconds_in() {
  local log="$1"
  { grep -E '^Done [0-9]+ runs in [0-9]+ second' "$log" | tail -1 | awk '{print $5}' | grep . ; } ||
    { grep -E '^INFO: exiting: -?[0-9]+ time: [0-9]+s' "$log" | tail -1 |
        sed -E 's/.*time: ([0-9]+)s.*/\1/' | grep . ; } ||
    cat "$log.elapsed"
}

# Runs a fault's input once and keeps the output, which holds the sanitizer's or the check's
# report.
reproduce() {
  local target="$1" fault="$2" output="$3"
  (cd "$work" && TMPDIR="$run_tmp" "$fuzzers/$target" "$fault" >"$output" 2>&1) || true
}

# What tells one fault from another: the failed check, or the sanitizer's summary line.
signature_of() {
  local output="$1"
  { grep -m 1 -E '^fuzz check failed' "$output" ; } ||
    { grep -m 1 -E '^SUMMARY' "$output" ; } ||
    echo "unknown fault"
}

report_of() {
  grep -m 5 -E '(==[0-9]+==ERROR|runtime error|fuzz check failed|^SUMMARY|^    #[0-2] )' "$1" ||
    true
}

minimize_fault() {
  local target="$1" fault="$2" minimized="$3"
  [ -f "$minimized" ] && return 0
  (cd "$work" && TMPDIR="$run_tmp" "$fuzzers/$target" -minimize_crash=1 -max_total_time=30 \
    -timeout=10 -rss_limit_mb=2048 -exact_artifact_path="$minimized" "$fault" \
    >"$logs/$target-$stamp-minimize-$(basename "$fault").log" 2>&1) || true
  [ -f "$minimized" ] || cp "$fault" "$minimized"
}

# The new faults' inputs, smallest first, one minimized and reported per distinct fault.
report_faults() {
  local target="$1"
  shift
  declare -A inputs_of=()
  local fault output signature minimized
  for fault in $(ls -S -r "$@"); do
    output="$logs/$target-$stamp-reproduce-$(basename "$fault").log"
    reproduce "$target" "$fault" "$output"
    signature="$(signature_of "$output")"
    if [ -n "${inputs_of[$signature]:-}" ]; then
      inputs_of[$signature]=$((inputs_of[$signature] + 1))
      continue
    fi
    inputs_of[$signature]=1
    minimized="$(dirname "$fault")/minimized-$(basename "$fault")"
    minimize_fault "$target" "$fault" "$minimized"
    echo "  fault: $signature"
    echo "    input: $fault"
    echo "    minimized: $minimized ($(stat -c %s "$minimized") bytes)"
    report_of "$output" | sed 's/^/    /'
  done
  for signature in "${!inputs_of[@]}"; do
    echo "  ${inputs_of[$signature]} inputs for: $signature"
  done
}

declare -A before
for target in "${targets[@]}"; do
  mkdir -p "$work/corpus/$target" "$work/artifacts/$target"
  before[$target]="$(faults_in "$target")"
  rm -f "$logs/$target-$stamp.log.status"
  run_target "$target" "$logs/$target-$stamp.log" &
done
wait

status=0
for target in "${targets[@]}"; do
  log="$logs/$target-$stamp.log"
  new_faults="$(comm -13 <(echo "${before[$target]}") <(faults_in "$target") | grep . || true)"
  fault_count="$(echo -n "$new_faults" | grep -c . || true)"
  line="$(date '+%F %T') $target: ${seconds}s asked, fuzzed $(seconds_in "$log")s,"
  line+=" $(executions_in "$log") executions, forks $forks, $fault_count new faults"
  echo "$line"
  echo "$line" >>"$work/fuzz-log.txt"
  if [ -n "$new_faults" ]; then
    # shellcheck disable=SC2086 # artifact names hold no blanks
    report_faults "$target" $new_faults | tee -a "$work/fuzz-log.txt"
  fi
  if [ -n "$new_faults" ] || [ -f "$log.status" ]; then
    [ -f "$log.status" ] && echo "  $target exited with status $(cat "$log.status"); log: $log"
    status=1
  fi
done
exit "$status"
