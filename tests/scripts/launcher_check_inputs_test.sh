#!/usr/bin/env bash
# check's inputs beyond its modules through scripts/gauge-host.sh, whose
# sandbox shows only what the run's plan names: a folder and its subfolders'
# modules (--recursive) and an allow file outside the working folder, all
# read inside as outside; a missing allow file refused in the program's words.
# Usage: launcher_check_inputs_test.sh PROJECT-ROOT GAUGE-HOST-EXE WINE-PREFIX SOUND NOTED SCRATCH
set -euo pipefail
root=$1 exe=$2 prefix=$3 sound=$4 noted=$5 scratch=$6
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
export GAUGE_HOST_EXE=$exe GAUGE_WINE_PREFIX=$prefix
rm -rf "$scratch" && mkdir -p "$scratch/work" "$scratch/uploads/new" "$scratch/lists"
cp "$sound" "$scratch/uploads/"
cp "$noted" "$scratch/uploads/new/"
noted_name=${noted##*/}
printf '# known\n%s=%s\n' click-area-past-edge "$noted_name" >"$scratch/lists/allowed.txt"
cd "$scratch/work"

set +e
out=$("$root/scripts/gauge-host.sh" check --strict --recursive --allow-file ../lists/allowed.txt ../uploads 2>"$scratch/err")
status=$?
set -e
[ "$status" -eq 0 ] || fail "check of the folder with its allow file exited $status: $out $(cat "$scratch/err")"
[ "$out" = "../uploads/${sound##*/}: ok
../uploads/new/$noted_name: allowed note: click-area-past-edge: $(sed -n 's/.*: click-area-past-edge: //p' <<<"$out")" ] ||
  fail "not every module of the folder and its subfolder reported, the note allowed: $out"
grep -q '^gauge-host check: 2 modules in .* 1 finding allowed$' "$scratch/err" ||
  fail "no tally of the two modules: $(cat "$scratch/err")"

set +e
"$root/scripts/gauge-host.sh" check --allow-file ../lists/none.txt ../uploads >/dev/null 2>"$scratch/err"
status=$?
set -e
[ "$status" -eq 2 ] || fail "a missing allow file exited $status, not 2"
grep -q "^gauge-host check: --allow-file '../lists/none.txt' cannot be read: " "$scratch/err" ||
  fail "a missing allow file was not refused in the program's words: $(cat "$scratch/err")"

[ "$failures" -eq 0 ] && echo "launcher: check's folders, subfolders and allow file read in the sandbox as outside"
exit "$failures"
