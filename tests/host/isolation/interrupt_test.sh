#!/usr/bin/env bash
# Ctrl-C under plain Wine: a SIGINT to the program's Wine process (the one
# this test started, by its id) in the middle of a check of many modules.
# Every worker ended, no JUnit file nor any part of one, one line naming how
# many modules were reported and which were not, exit code 130 and the same
# in the last word; with workers and in process. SIGTERM, which Wine leaves
# to the system, ends the program at once: no worker left, no file either.
# Usage: interrupt_test.sh WINE-RUN PREFIX GAUGE-HOST-EXE SOUND.gau SPINNING.gau SCRATCH
set -euo pipefail
wine_run=$1 prefix=$2 exe=$3 sound=$4 spinning=$5 scratch=$6
# A folder of this run's own, by the shell's id: a run cut short leaves
# nothing that a later one would count.
rm -rf "$scratch" && scratch=$scratch/$$ && mkdir -p "$scratch/out"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# A copy of the program of this test's own: its workers, started from the
# same file, are told apart from any other run's by their command line.
cp "$exe" "$scratch/gauge-host.exe"
# Four sound modules, eight that spin (as many as workers at once, so the
# run is surely under way), sixty sound ones (more than check takes in one
# window of modules): each in a folder of its own, as a module is named as
# its gauge.
modules=()
add() {
  mkdir -p "$scratch/$1"
  cp "$2" "$scratch/$1/"
  modules+=("$scratch/$1/$(basename "$2")")
}
for i in $(seq 1 4); do add "a$i" "$sound"; done
for i in $(seq 1 8); do add "b$i" "$spinning"; done
for i in $(seq 1 60); do add "c$i" "$sound"; done
workers() { pgrep -f -- "${scratch//\//.}.gauge-host.exe --worker" || true; }

# One run, sent signal $1 once the four sound modules before the spinning
# ones are reported; $2 an option of the run, $3 what ends the expected line.
interrupted_run() {
  local signal=$1 option=$2 ending=$3 program status reported not_reported expected left
  rm -rf "$scratch/out" && mkdir "$scratch/out"
  printf 't0ken' > "$scratch/word"
  GAUGE_HOST_LAST_WORD=$scratch/word "$wine_run" "$prefix" "$scratch/gauge-host.exe" check $option --time-limit 60 \
    --junit "$scratch/out/check.xml" -- "${modules[@]}" >"$scratch/stdout" 2>"$scratch/stderr" </dev/null &
  program=$!
  for _ in $(seq 1 300); do
    [ "$(grep -c ': ok$' "$scratch/stdout" || true)" -ge 4 ] && break
    sleep 0.1
  done
  [ "$(grep -c ': ok$' "$scratch/stdout" || true)" -ge 4 ] ||
    fail "$option: the first modules were not reported: $(cat "$scratch/stdout" "$scratch/stderr")"
  [ -n "$option" ] || [ -n "$(workers)" ] || fail "no worker was running when the run was interrupted"
  kill -"$signal" "$program"
  for _ in $(seq 1 300); do
    kill -0 "$program" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$program" 2>/dev/null; then
    fail "$option: the program did not end within 30 s of the interrupt"
    kill -KILL "$program"
  fi
  set +e
  wait "$program"
  status=$?
  set -e

  if [ "$signal" = INT ]; then
    [ "$status" -eq 130 ] || fail "$option: exit code $status, not 130"
    # The code signed with the token (HMAC-SHA-256 of "130" keyed "t0ken").
    signed="130 0c32d426ffaeef8db8ec9576cf115dd8839e38519655a98a7eec80ef412f4b61"
    [ "$(cat "$scratch/word")" = "$signed" ] || fail "$option: last word '$(cat "$scratch/word")', not '$signed'"
    reported=$(grep -c . "$scratch/stdout" || true)
    not_reported=$(printf '%s\n' "${modules[@]:reported}" | paste -sd, - | sed 's/,/, /g')
    expected="gauge-host: interrupted; $reported of ${#modules[@]} module(s) reported; not reported: $not_reported$ending"
    [ "$(cat "$scratch/stderr")" = "$expected" ] || fail "$option: standard error is not the one line
  $expected
but:
$(cat "$scratch/stderr")"
  else
    # Wine leaves SIGTERM to the system: the program ends at once, no word.
    [ "$status" -eq 143 ] || fail "SIGTERM: exit code $status, not 143"
    [ -z "$(cat "$scratch/word")" ] || fail "SIGTERM: a last word '$(cat "$scratch/word")'"
  fi
  [ -z "$(ls -A "$scratch/out")" ] || fail "$option: files left in the output folder: $(ls -A "$scratch/out" | tr '\n' ' ')"
  left=""
  for _ in $(seq 1 50); do
    left=$(workers)
    [ -z "$left" ] && break
    sleep 0.1
  done
  if [ -n "$left" ]; then
    fail "$option: workers still running 5 s after the program ended: $left"
    kill -KILL $left 2>/dev/null || true
  fi
  echo "SIG$signal ${option:-(workers)}: $(grep -c . "$scratch/stdout" || true) of ${#modules[@]} reported"
}

interrupted_run INT "" ""
# In process the spinning module's code holds the program's only thread of
# work: the interrupt's own thread ends the run.
interrupted_run INT --in-process " (the run did not stop within 5 s)"
# Wine ends the workers as it closes their jobs with the program.
interrupted_run TERM "" ""

[ "$failures" -eq 0 ] && echo "interrupt: the line, exit 130 (143 for SIGTERM), no worker, no file"
exit "$failures"
