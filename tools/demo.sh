#!/usr/bin/env bash
# Builds both programs and the sample song data file, then runs songtitles on it for one song
# number (20001 unless another is given), shows what the run wrote, and shows the first rows
# of the sample's catalogue from songcatalog.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
tools/install_deps.sh
song="${1:-20001}"

cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target songtitles songcatalog make_sample make_song_data >/dev/null
mkdir -p build/sample
build/release/tools/sample/songtitles-make-sample sample/titles.txt build/sample/songs.bin

cd build/sample
rm -f -- *_raw.dat *_masked.dat
status=0
../release/bin/songtitles "$song" songs.bin titles.txt 2>listing.txt || status=$?
echo "songtitles $song songs.bin titles.txt: exit status $status (in build/sample)"
echo "--- standard error (listing.txt), first lines and the last:"
head -n 4 listing.txt
echo "..."
tail -n 1 listing.txt; echo
echo "--- titles.txt, first rows, as UTF-8:"
# Modes C and V write UTF-16LE with a byte-order mark, mode E 8-bit text; rows end in 0D 00.
# The first rows are taken with sed, which reads on to the end: head would leave as soon as it
# had them, and the commands before it, still writing, would end on SIGPIPE and fail the script.
if [ "$(head -c 2 titles.txt | od -An -tx1 | tr -d ' ')" = "fffe" ]; then
  iconv -f UTF-16LE -t UTF-8 titles.txt | sed '1s/^\xef\xbb\xbf//' | tr '\r' '\n' | sed -n '1,12p'
else
  tr -d '\000' <titles.txt | iconv -f ISO-8859-1 -t UTF-8 | tr '\r' '\n' | sed -n '1,12p'
fi
echo "--- dump files:"
ls -l -- *_raw.dat *_masked.dat 2>/dev/null || true
echo "--- songcatalog --songs 20001-20005 songs.bin:"
../release/bin/songcatalog --songs 20001-20005 songs.bin | tr -d '\r'
