"""check_readme_example.py: runs the Python example of the README's section on reading a song
data file and holds its output against the output shown under it and against songcatalog.

  check_readme_example.py --text FILE --parsers DIR --file SONGS --songcatalog P --work DIR

The example is the fenced block right after the line "<!-- format example: python -->" in
FILE, its output the fenced block right after "<!-- format example: output -->". The example
runs in DIR beside a copy of SONGS named songs.bin, with the Python parsers of DIR on its path.
Each output line is "<song> <location> <flag or -> <title>", which must be the song's row of
the catalogue."""
import argparse
import os
import shutil
import subprocess
import sys

from program_runs import CheckFailed, catalogue, main_of

CODE_MARKER = "<!-- format example: python -->"
OUTPUT_MARKER = "<!-- format example: output -->"
FENCE = "```"
FIELDS = 4


def block_after(lines, marker):
    """The lines of the fenced block that follows the marker line."""
    if marker not in lines:
        raise CheckFailed("no line %r" % marker)
    at = lines.index(marker) + 1
    if at >= len(lines) or not lines[at].startswith(FENCE):
        raise CheckFailed("no fenced block right after %r" % marker)
    end = next((i for i in range(at + 1, len(lines)) if lines[i].startswith(FENCE)), None)
    if end is None:
        raise CheckFailed("the block after %r has no end" % marker)
    return lines[at + 1:end]


def check_against_catalogue(d, lines, rows):
    by_song = {row["song"]: row for row in rows}
    for line in lines:
        fields = line.split(" ", FIELDS - 1)
        row = by_song.get(int(fields[0])) if fields[0].isdigit() else None
        if row is None or len(fields) != FIELDS:
            d.expect(False, "output line %r is no song of the catalogue" % line)
            continue
        shown = [str(row["song"]), str(row["location"]), "flag" if row["flag"] else "-",
                 row["title"]]
        d.expect(fields == shown, "output line %r, the catalogue has %r" % (line, " ".join(shown)))


def check(options, d):
    with open(options.text, encoding="utf-8") as text:
        lines = text.read().split("\n")
    code = block_after(lines, CODE_MARKER)
    shown = block_after(lines, OUTPUT_MARKER)
    shutil.rmtree(options.work, ignore_errors=True)
    os.makedirs(options.work)
    shutil.copyfile(options.file, os.path.join(options.work, "songs.bin"))
    with open(os.path.join(options.work, "example.py"), "w", encoding="utf-8") as example:
        example.write("\n".join(code) + "\n")
    environment = dict(os.environ, PYTHONPATH=os.path.abspath(options.parsers))
    result = subprocess.run([sys.executable, "example.py"], cwd=options.work, env=environment,
                            capture_output=True)
    if result.returncode != 0:
        raise CheckFailed("the example ends with status %d: %s" % (
            result.returncode, result.stderr.decode(errors="replace").strip()))
    printed = result.stdout.decode("utf-8").rstrip("\n").split("\n")
    d.expect(printed == shown, "the example prints %r, the text shows %r" % (printed, shown))
    check_against_catalogue(d, printed, catalogue(options.songcatalog, options.file))


if __name__ == "__main__":
    parser = argparse.ArgumentParser(prog="check_readme_example")
    for name in ("--text", "--parsers", "--file", "--songcatalog", "--work"):
        parser.add_argument(name, required=True)
    opts = parser.parse_args()
    sys.exit(main_of("check_readme_example", lambda d: check(opts, d)))
