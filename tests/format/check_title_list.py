"""check_title_list.py: holds what a parser generated from doc/title_list.ksy reads from the
title list file of a songtitles run against the titles songcatalog gives for the same songs.

  check_title_list.py --songcatalog P --songtitles P --file SONGS --song N --work DIR
                      -- DUMPER...

songtitles N SONGS titles.txt runs in DIR; DUMPER (dump.js or dump.py with its parser folder
and "title_list") writes the parser's reading of titles.txt. Every row r must be the song
number N + r in five characters, a blank and that song's title as songcatalog gives it: in
modes C and V as UTF-16 text after a byte-order mark, in mode E as the title's bytes, one zero
byte after an odd length. The songs of the run must lie in one range."""
import argparse
import os
import shutil
import sys

from program_runs import CheckFailed, catalogue, dump_of, main_of, run

ROWS_PER_RUN = 1000
PLAIN_MODE = "E"
PAD_BYTE = b"\0"


def expected_content(mode, prefix, row):
    if mode != PLAIN_MODE:
        return (prefix + (row["title"] if row else "")).encode("utf-16-le")
    content = prefix.encode("ascii") + (bytes.fromhex(row["bytes"]) if row else b"")
    return content + PAD_BYTE * (len(content) % 2)


def check_rows(d, dump, song, titles):
    if song not in titles:
        raise CheckFailed("songcatalog does not list song %d" % song)
    mode = titles[song]["mode"]
    d.expect(dump["has_byte_order_mark"] == (mode != PLAIN_MODE),
             "mode %s: byte-order mark read as %s" % (mode, dump["has_byte_order_mark"]))
    rows = dump["rows"]
    d.expect(len(rows) == ROWS_PER_RUN, "%d rows, not %d" % (len(rows), ROWS_PER_RUN))
    for r, read in enumerate(rows[:ROWS_PER_RUN]):
        prefix = "%5d " % (song + r)
        row = titles.get(song + r)
        d.expect(row is None or row["mode"] == mode, "song %d lies in another range" % (song + r))
        content = expected_content(mode, prefix, row)
        d.expect(read["content"] == content.hex(), "row %d: %s, songcatalog gives %s" % (
            r, read["content"], content.hex()))
        if mode != PLAIN_MODE:
            text = content.decode("utf-16-le")
            d.expect(read["text"] == text, "row %d: text %r, not %r" % (r, read["text"], text))


def arguments(args):
    parser = argparse.ArgumentParser(prog="check_title_list")
    for name in ("--songcatalog", "--songtitles", "--file", "--work"):
        parser.add_argument(name, required=True)
    parser.add_argument("--song", required=True, type=int)
    parser.add_argument("dumper", nargs=argparse.REMAINDER)
    options = parser.parse_args(args)
    if options.dumper[:1] == ["--"]:
        options.dumper = options.dumper[1:]
    return options


def check(options, d):
    shutil.rmtree(options.work, ignore_errors=True)
    os.makedirs(options.work)
    songs = os.path.abspath(options.file)
    run([options.songtitles, str(options.song), songs, "titles.txt"], cwd=options.work)
    last = options.song + ROWS_PER_RUN - 1
    rows = catalogue(options.songcatalog, songs, ["--songs", "%d-%d" % (options.song, last)])
    dump = dump_of(options.dumper, os.path.join(options.work, "titles.txt"))
    check_rows(d, dump, options.song, {row["song"]: row for row in rows})


if __name__ == "__main__":
    opts = arguments(sys.argv[1:])
    sys.exit(main_of("check_title_list", lambda d: check(opts, d)))
