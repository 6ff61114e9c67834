#!/usr/bin/env bash
# Runs a Windows program under Wine in a prefix of its own.
# Usage: wine-run PREFIX-DIR PROGRAM [ARGS...]
#        wine-run --prepare PREFIX-DIR       makes the prefix if needed, runs nothing
#        wine-run --prepared PREFIX-DIR PROGRAM [ARGS...]
#                                             runs in a prefix made before, as in a
#                                             sandbox: no lock, no server kept
# The prefix is made on first use (under a lock, as tests start in parallel),
# saying so in one line, and counts as made only when making it succeeded: a
# prefix left half made is removed and made again by the next run. A
# wineserver is kept alive for a while so that later starts are cheap. Wine's
# debug channels stay quiet unless the caller sets WINEDEBUG.
set -euo pipefail
mode=run
case "${1-}" in
  --prepare) mode=prepare; shift ;;
  --prepared) mode=prepared; shift ;;
esac
if [ "$mode" = prepare ]; then
  [ $# -eq 1 ] || { echo "usage: wine-run --prepare PREFIX-DIR" >&2; exit 2; }
else
  [ $# -ge 2 ] || { echo "usage: wine-run [--prepared] PREFIX-DIR PROGRAM [ARGS...]" >&2; exit 2; }
fi
# Assigned apart from the export, so that a prefix that cannot be reached
# stops the script (export's own status would hide it).
if [ "$mode" = prepared ]; then
  WINEPREFIX=$(cd -- "$1" && pwd)
else
  WINEPREFIX=$(mkdir -p -- "$1" && cd -- "$1" && pwd)
fi
export WINEPREFIX
shift
export WINEARCH=win32 WINEDEBUG=${WINEDEBUG--all}
# No Mono or Gecko installer prompts, no desktop menu entries.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe,winedbg.exe="
unset DISPLAY
# Debian 13's Wine 10 aborts at its start whenever TMPDIR is set, to any
# folder or none (free(): invalid pointer); Debian 12's Wine 8 would keep its
# server there, apart from the one a prefix already has. Wine gets none and
# keeps its server in /tmp, as upstream Wine does.
unset TMPDIR
# Wine reads the command line and file names in the locale's character set;
# in the plain C locale that is ASCII and every other letter is lost. Linux
# names are UTF-8 by convention, so read them as such there.
if [ "$(locale charmap 2>/dev/null)" = "ANSI_X3.4-1968" ]; then
  export LC_ALL=C.UTF-8
fi

# Every Wine process names its local time zone as it starts by trying the
# registry's zones in order against the Linux one until one fits, some fifty
# zones for UTC: over half of a worker's requests to the Wine server, which
# all the run's starts wait on. This zone (UTC+4:30, no daylight saving) is
# the first one tried, written as a rule, not a city, so that no zone file is
# read; a worker inherits it from the program. Only what a module reads of
# the clock changes; the program stamps its reports with the user's own
# time, from the offset it is given here.
GAUGE_HOST_UTC_OFFSET=$(date +%z)
export GAUGE_HOST_UTC_OFFSET TZ=AFT-4:30

# Standard error on a terminal reaches it through a pipe (below), so the
# program is told it is a terminal, and how wide, for a progress line it
# may rewrite in place; a caller that pipes it on (a sandbox) says so itself.
# (A terminal that knows no width, 0, is taken as 80 wide.)
if [ "$mode" = run ]; then
  if [ -t 2 ]; then
    size=$(stty size <&2 2>/dev/null) || size=
    GAUGE_HOST_TERMINAL_COLUMNS=${size#* }
    [ "${GAUGE_HOST_TERMINAL_COLUMNS:-0}" != 0 ] || GAUGE_HOST_TERMINAL_COLUMNS=80
    export GAUGE_HOST_TERMINAL_COLUMNS
  else
    unset GAUGE_HOST_TERMINAL_COLUMNS
  fi
fi

if [ "$mode" = prepared ]; then
  # A server of its own that ends with the sandbox: Wine's services (device
  # manager, plug and play, ...) would only add most of a second to every
  # start, and the gauge host needs none of them; nor the start-up program
  # a new server runs first (wineboot), which brings a prefix up to date
  # (done before, outside) and sets up what only services and windows use:
  # a seventh of a second of every run.
  export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;services.exe=;wineboot.exe="
  exec wine "$@"
fi

# Wine brings a prefix up to date on the first start after Wine itself
# changed; do it here, once, rather than in every sandboxed run, whose
# changes to the prefix are thrown away.
needs_update() {
  local inf=/usr/share/wine/wine.inf
  [ -f "$inf" ] && [ -f "$WINEPREFIX/.update-timestamp" ] &&
    [ "$(head -c 32 "$WINEPREFIX/.update-timestamp" | tr -dc 0-9)" != "$(stat -c %Y "$inf")" ]
}

exec 9>"$WINEPREFIX.lock"
flock 9
if [ ! -f "$WINEPREFIX/.ready" ]; then
  echo "wine-run: preparing Wine in $WINEPREFIX (first run only, some seconds)" >&2
  # Whatever an earlier, failed attempt left goes first.
  wineserver -k </dev/null >/dev/null 2>&1 9>&- || true
  find "$WINEPREFIX" -mindepth 1 -delete
  if ! wineboot -i </dev/null >/dev/null 2>&1 9>&-; then
    wineserver -k </dev/null >/dev/null 2>&1 9>&- || true
    echo "wine-run: could not make the Wine prefix $WINEPREFIX (wineboot failed); the next run tries again" >&2
    exit 1
  fi
  # Written out now, not when a server kept alive gets round to it.
  wineserver -w </dev/null >/dev/null 2>&1 9>&- || true
  touch "$WINEPREFIX/.ready"
elif needs_update; then
  echo "wine-run: bringing the Wine prefix $WINEPREFIX up to date with Wine (once, some seconds)" >&2
  wineboot -u </dev/null >/dev/null 2>&1 9>&- || true
  wineserver -w </dev/null >/dev/null 2>&1 9>&- || true
fi
[ "$mode" = prepare ] && exit 0
if wineserver -p30 </dev/null >/dev/null 2>&1 9>&-; then
  # A new server: start Wine's own background processes now, detached from
  # our output. Started by the program below they would inherit its pipes and
  # keep a caller such as CTest waiting until the server exits.
  wine wineboot </dev/null >/dev/null 2>&1 9>&- || true
fi
exec 9>&-
# On a terminal Wine draws the program's output with cursor and erase codes;
# through pipes it passes the program's own bytes, which is what a terminal,
# a log or `make` should see. The exit code is the program's.
# Both on the one terminal: one pipe, which keeps them in the order written
# (a line rewritten in place on standard error stays between the lines of
# standard output).
if [ -t 1 ] && [ -t 2 ]; then
  wine "$@" 2>&1 | cat
  exit 0
fi
if [ -t 1 ] || [ -t 2 ]; then
  { wine "$@" 2>&1 1>&3 3>&- | cat >&2; } 3>&1 | cat
  exit 0
fi
exec wine "$@"
