#!/usr/bin/env bash
# scripts/wine-run.sh as a panel builder meets it: on a terminal its output
# carries none of Wine's cursor codes and its exit code is the program's; in
# the plain C locale letters beyond ASCII in paths still arrive.
# Usage: wine_run_test.sh WINE-RUN PREFIX GAUGE-HOST-EXE MODULE SCRATCH
set -euo pipefail
wine_run=$1 prefix=$2 exe=$3 module=$4 scratch=$5
rm -rf "$scratch" && mkdir -p "$scratch"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# `script` gives the command a terminal of its own and logs what reached it.
on_terminal() {
  local log=$1; shift
  script -q -e -c "$(printf '%q ' "$@")" "$log" >/dev/null 2>&1
}

set +e
on_terminal "$scratch/help.log" "$wine_run" "$prefix" "$exe" --help
status=$?
on_terminal "$scratch/bogus.log" "$wine_run" "$prefix" "$exe" bogus
bogus_status=$?
set -e
[ "$status" -eq 0 ] || fail "--help on a terminal exited $status"
[ "$bogus_status" -eq 2 ] || fail "an unknown verb on a terminal exited $bogus_status, not the program's 2"
grep -q "usage: gauge-host VERB" "$scratch/help.log" || fail "--help printed no usage on a terminal"
for log in help bogus; do
  if grep -q $'\e' "$scratch/$log.log"; then
    fail "terminal control codes in the $log output: $(grep -o $'\e\\[[^a-zA-Z]*[a-zA-Z]' "$scratch/$log.log" | sort -u | head -3 | tr '\n' ' ')"
  fi
done

# check's progress line: on a terminal, rewritten in place on standard
# error and taken away before each module's lines and the tally; in a pipe
# or a file, not a byte of it.
mkdir -p "$scratch/mods"
for name in a b c; do cp "$module" "$scratch/mods/$name.gau"; done
on_terminal "$scratch/progress.log" "$wine_run" "$prefix" "$exe" check "$scratch/mods" || true
progress=$(tr -d '\n' <"$scratch/progress.log")
for done in 0 1 2 3; do
  grep -qF $'\r'"gauge-host check: $done of 3 modules checked"$'\r' <<<"$progress" ||
    fail "no progress line '$done of 3' rewritten in place on the terminal: $(cat -v "$scratch/progress.log" | head -c 600)"
done
grep -qE $'\r +\r[^\r]*mods/a\.gau: ' <<<"$progress" ||
  fail "the progress line was not taken away before a module's line: $(cat -v "$scratch/progress.log" | head -c 600)"
grep -qE $'\r +\rgauge-host check: 3 modules in ' <<<"$progress" ||
  fail "the progress line was not taken away before the tally: $(cat -v "$scratch/progress.log" | head -c 600)"
"$wine_run" "$prefix" "$exe" check "$scratch/mods" >"$scratch/piped.out" 2>"$scratch/piped.err" </dev/null || true
if grep -q 'modules checked' "$scratch/piped.err" || grep -q $'\r' "$scratch/piped.err"; then
  fail "a progress line went into a file: $(cat -v "$scratch/piped.err")"
fi

# In the C locale: a module and a picture in folders named beyond ASCII.
folder="$scratch/Gauges ünï 模块"
mkdir -p "$folder"
cp "$module" "$folder/kel_drawing.gau"
if ! LC_ALL=C LANG=C "$wine_run" "$prefix" "$exe" render "$folder/kel_drawing.gau" -o "$folder/å3.png" </dev/null; then
  fail "render with letters beyond ASCII in the C locale failed"
fi
[ -f "$folder/å3.png" ] || fail "render in the C locale did not write å3.png: $(ls "$folder" | tr '\n' ' ')"

[ "$failures" -eq 0 ] && echo "wine-run: no terminal codes, exit codes kept, paths beyond ASCII in the C locale"
exit "$failures"
