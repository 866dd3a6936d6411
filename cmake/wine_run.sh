#!/usr/bin/env bash
# Runs a Windows program under wine in the prefix PREFIX, which is made on first use; with no
# program it only makes the prefix. Wine's own messages are silenced, so that what a program
# writes to standard error is its own.
#
# Usage: cmake/wine_run.sh PREFIX [PROGRAM [ARGUMENT...]]
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "wine_run.sh: arguments: expected PREFIX [PROGRAM [ARGUMENT...]]" >&2
  exit 2
fi
# Wine takes only an absolute prefix.
prefix="$(realpath -m "$1")"
shift

export WINEPREFIX="$prefix"
export WINEDEBUG=-all
# No offers to install the .NET and HTML runtimes, which console programs never need.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

# Tests start in parallel: the first one makes the prefix while the others wait for it.
ready="$prefix/.prefix-ready"
if [ ! -f "$ready" ]; then
  mkdir -p "$(dirname "$prefix")"
  (
    flock 9
    if [ ! -f "$ready" ]; then
      if ! wineboot -i >"$prefix.log" 2>&1 9>&- || ! wineserver -w; then
        echo "wine_run.sh: cannot make the wine prefix $prefix:" >&2
        cat "$prefix.log" >&2
        exit 1
      fi
      touch "$ready"
    fi
  ) 9>"$prefix.lock"
fi
[ $# -eq 0 ] && exit 0

# Wine's server stays 30 s after its last program, and its own services are started on null
# streams: a service that a test program started would hold that test's output open for as long
# as the server lives, and the test would not end before it. What wine starts here lives on, so
# it must not hold the lock.
(
  flock 9
  if wineserver -p30 </dev/null >/dev/null 2>&1 9>&-; then
    wine cmd /c exit </dev/null >/dev/null 2>&1 9>&- || true
  fi
) 9>"$prefix.lock"
exec wine "$@"
