"""check_song_data.py: holds what a parser generated from doc/song_data.ksy reads from a song
data file against what the programs read from it.

  check_song_data.py --songcatalog P --songtitles P --work DIR
                     (--file SONGS | --make MAKER SOURCE) -- DUMPER...

With --make, MAKER SOURCE SONGS builds the file first (make_song_data or make_sample). DUMPER
is the command (dump.js or dump.py with its parser folder and "song_data") that writes the
parser's reading of the file named after it. The programs give: songtitles' summary line (the
entries before the terminator, and the flags of the entries read), its listing of slots 0 to
999 (block, page, unit and location) and songcatalog's rows (location, flag and the unmasked
title bytes of every song whose slot lies in the table)."""
import argparse
import os
import re
import shutil
import sys

from program_runs import CheckFailed, catalogue, dump_of, main_of, run

# The layout as this check reads it, to find the songs' slots and where records lie.
TABLE_START = 3364
ENTRY_SIZE = 4
SLOT_COUNT = 20300
FIRST_INDEXED_RECORD = 20001
TITLE_OFFSET = 4
MAX_TITLE_LENGTH = 255
PAST_END_BYTE = 0xFF
# The listing shows locations as 32-bit patterns.
LOCATION_MASK = 0xFFFFFFFF
LISTED_SONG = "20001"

SUMMARY_LINE = re.compile(r"^(-?\d+)/ (-?\d+) records$")
LISTING_LINE = re.compile(
    r"^([0-9a-f]{8})  ([0-9a-f]{2}) ([0-9a-f]{2})  ([0-9a-f]{4})  (-?\d+)$")


def listing_of(songtitles, path, work):
    """songtitles' summary (flags, entries) and its listing rows for the run of song 20001."""
    result = run([songtitles, LISTED_SONG, path, "titles.txt"], cwd=work, want_status=None)
    lines = result.stderr.decode("latin-1").split("\n")
    summary = SUMMARY_LINE.match(lines[0])
    if not summary:
        raise CheckFailed("songtitles wrote no summary line: %r" % lines[0])
    rows = [tuple(int(field, 16) for field in m.groups()[:4]) + (int(m.group(5)),)
            for m in map(LISTING_LINE.match, lines[1:]) if m]
    return (int(summary.group(1)), int(summary.group(2))), rows


def check_table(d, entries, size, summary):
    """The entries against the programs' count of them and of their flags; returns how many
    entries from the first on the two have in common."""
    flags, count = summary
    if entries is None:
        d.expect(size < TABLE_START + ENTRY_SIZE,
                 "no entries, in a file of %d bytes that holds one" % size)
        d.expect((flags, count) == (0, 0), "no entries, songtitles reads %d (%d flags)" % (
            count, flags))
        return 0
    before_end = [e for e in entries if not e["is_terminator"]]
    d.expect(len(before_end) == count,
             "%d entries before the terminator, songtitles reads %d" % (len(before_end), count))
    d.expect(entries[:count] == before_end, "a terminator inside the entries")
    read_flags = sum(1 for e in entries if e["flag"])
    d.expect(read_flags == flags, "%d flags, songtitles counts %d" % (read_flags, flags))
    whole = min(SLOT_COUNT, max(0, (size - TABLE_START) // ENTRY_SIZE))
    d.expect(entries[-1]["is_terminator"] == (count < whole),
             "the entries end %s a terminator, songtitles reads %d of %d whole entries" % (
                 "with" if entries[-1]["is_terminator"] else "without", count, whole))
    return min(count, len(before_end))


def check_listing(d, entries, count, rows):
    for location, block, page, unit, record in rows:
        slot = record - FIRST_INDEXED_RECORD
        if not 0 <= slot < count:
            continue
        e = entries[slot]
        read = (e["location"] & LOCATION_MASK, e["block"], e["page"], e["unit"])
        d.expect(read == (location, block, page, unit),
                 "entry %d: location, block, page, unit %s, songtitles lists %s" % (
                     slot, read, (location, block, page, unit)))


def check_title(d, song, entry, size, programs_title):
    location = entry["location"]
    if location >= size:
        d.expect(entry["title"] is None, "song %d: a title past the end of the file" % song)
        d.expect(programs_title == b"", "song %d: songcatalog reads %r past the end" % (
            song, programs_title))
        return
    if entry["title"] is None:
        d.expect(False, "song %d: no title at %d, inside the file" % (song, location))
        return
    read = bytes.fromhex(entry["title"]["unmasked"])
    # The programs read up to the byte that ends the title, or up to the cut.
    needed = min(len(programs_title) + 1, MAX_TITLE_LENGTH)
    if location + TITLE_OFFSET + needed <= size:
        d.expect(read == programs_title, "song %d: title %s, songcatalog %s" % (
            song, read.hex(), programs_title.hex()))
        return
    # The record runs past the end, where the programs read FF: the description stops at the
    # end, and the programs' title goes on with FF unmasked, up to the cut.
    past_end = PAST_END_BYTE ^ entry["title"]["key"]
    rest = programs_title[len(read):]
    d.expect(programs_title.startswith(read) and rest == bytes([past_end]) * len(rest) and
             (past_end == 0 or len(programs_title) == MAX_TITLE_LENGTH),
             "song %d: title %s cut by the end, songcatalog %s" % (
                 song, read.hex(), programs_title.hex()))


def check_catalogue(d, entries, count, size, rows):
    for row in rows:
        slot = row["record"] - FIRST_INDEXED_RECORD
        if not 0 <= slot < count:
            d.expect(False, "song %d: slot %d lies outside the %d entries read" % (
                row["song"], slot, count))
            continue
        e = entries[slot]
        d.expect((e["location"], e["flag"]) == (row["location"], row["flag"]),
                 "song %d: entry %d location %d flag %s, songcatalog %d %s" % (
                     row["song"], slot, e["location"], e["flag"], row["location"],
                     row["flag"]))
        check_title(d, row["song"], e, size, bytes.fromhex(row["bytes"]))


def arguments(args):
    parser = argparse.ArgumentParser(prog="check_song_data")
    parser.add_argument("--songcatalog", required=True)
    parser.add_argument("--songtitles", required=True)
    parser.add_argument("--work", required=True)
    source = parser.add_mutually_exclusive_group(required=True)
    source.add_argument("--file")
    source.add_argument("--make", nargs=2, metavar=("MAKER", "SOURCE"))
    parser.add_argument("dumper", nargs=argparse.REMAINDER)
    options = parser.parse_args(args)
    if options.dumper[:1] == ["--"]:
        options.dumper = options.dumper[1:]
    return options


def check(options, d):
    shutil.rmtree(options.work, ignore_errors=True)
    os.makedirs(options.work)
    path = options.file
    if options.make:
        path = os.path.join(options.work, "songs.bin")
        run([options.make[0], options.make[1], path])
    path = os.path.abspath(path)
    size = os.path.getsize(path)
    entries = dump_of(options.dumper, path)["entries"]
    summary, listing = listing_of(options.songtitles, path, options.work)
    count = check_table(d, entries, size, summary)
    if entries is not None:
        check_listing(d, entries, count, listing)
    check_catalogue(d, entries, count, size, catalogue(options.songcatalog, path))


if __name__ == "__main__":
    opts = arguments(sys.argv[1:])
    sys.exit(main_of("check_song_data", lambda d: check(opts, d)))
