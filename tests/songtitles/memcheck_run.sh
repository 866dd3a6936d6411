#!/usr/bin/env bash
# A complete run on the sample song data file under valgrind's memcheck: any memory error or
# leak fails. Arguments: valgrind, songtitles, make_sample, the sample's titles file.
set -euo pipefail
valgrind="$1" songtitles="$2" make_sample="$3" titles="$4"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$make_sample" "$titles" "$work/songs.bin"
cd "$work"
for song in 20001 30001 50001 70001; do
  "$valgrind" --quiet --leak-check=full --show-leak-kinds=all --errors-for-leak-kinds=all \
    --error-exitcode=99 "$songtitles" "$song" songs.bin titles.txt 2>listing.txt || status=$?
  if [ "${status:-0}" -ne 0 ]; then
    cat listing.txt >&2
    echo "memcheck_run.sh: song $song: exit status ${status}" >&2
    exit 1
  fi
done
echo "memcheck: 4 complete runs, no errors"
