"""What the format checks share: running a program and keeping its output, reading the
catalogue that songcatalog writes, and collecting the differences a check finds."""
import json
import subprocess
import sys

FAILURE_STATUS = 1
# Differences shown before the rest are only counted.
SHOWN_DIFFERENCES = 20


class CheckFailed(Exception):
    pass


def run(command, cwd=None, want_status=0):
    """Runs command and returns its result; a status other than want_status (None: any)
    fails the check."""
    result = subprocess.run(command, cwd=cwd, capture_output=True)
    if want_status is not None and result.returncode != want_status:
        raise CheckFailed("%s: exit status %d: %s" % (
            command[0], result.returncode, result.stderr.decode(errors="replace").strip()))
    return result


def dump_of(dumper, path):
    """What the description's parser reads from path, as the dumper writes it."""
    return json.loads(run(dumper + [path]).stdout)


def catalogue(songcatalog, path, extra=()):
    """songcatalog's JSON Lines rows of path, with the title bytes."""
    out = run([songcatalog, "--format", "jsonl", "--bytes", *extra, path]).stdout
    return [json.loads(line) for line in out.decode("utf-8").splitlines()]


class Differences:
    def __init__(self, program):
        self.program = program
        self.found = []

    def expect(self, holds, what):
        if not holds:
            self.found.append(what)

    def report(self):
        for what in self.found[:SHOWN_DIFFERENCES]:
            print("%s: %s" % (self.program, what), file=sys.stderr)
        if len(self.found) > SHOWN_DIFFERENCES:
            print("%s: and %d more differences" % (
                self.program, len(self.found) - SHOWN_DIFFERENCES), file=sys.stderr)
        return FAILURE_STATUS if self.found else 0


def main_of(program, check):
    """Runs check(differences) and turns what it found into the exit status."""
    differences = Differences(program)
    try:
        check(differences)
    except CheckFailed as failure:
        print("%s: %s" % (program, failure), file=sys.stderr)
        return FAILURE_STATUS
    return differences.report()
