#!/usr/bin/env bash
# What a panel builder on Windows expects of a command-line program: module
# arguments with * and ? expanded by the program itself (cmd and PowerShell
# do not), -o - writing the one picture to standard output, a time limit
# shorter than the clock measures refused with the shortest it takes, and
# every argument-count error naming what is missing or one too many; write
# errors naming their real cause; and
# preview taking away its own pictures of modules no longer in the run; a
# file name that holds controls printed escaped.
# Usage: verb_conventions_test.sh WINE-RUN PREFIX GAUGE-HOST SCRATCH MODULE-A MODULE-B
set -euo pipefail
wine_run=$1 prefix=$2 host=$3 scratch=$4 module_a=$5 module_b=$6
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
gauge_host() { "$wine_run" "$prefix" "$host" "$@" </dev/null; }

rm -rf "$scratch" && mkdir -p "$scratch/mods/nested.gau" "$scratch/other"
cd "$scratch"
a=$(basename "$module_a") b=$(basename "$module_b")
cp "$module_a" "$module_b" mods/
cp "$module_a" "mods/$a.bak"

# Each case: the arguments, the exit code and the exact output (stdout, then
# stderr) the run must give. Patterns reach the program unexpanded, as from
# cmd: the test's own shell quotes them.
expect() { # CODE EXPECTED-OUTPUT ARGS...
  local code=$1 expected=$2
  shift 2
  local got status
  set +e
  got=$(gauge_host "$@" 2>&1)
  status=$?
  set -e
  # check's closing tally with its time as "T s", which varies from run to run.
  got=$(tr -d '\r' <<<"$got" | sed -E 's/^(gauge-host check: [0-9]+ modules? in )[0-9.]+ s:/\1T s:/')
  [ "$status" -eq "$code" ] || fail "gauge-host $*: exit $status, not $code ($got)"
  [ "$got" = "$expected" ] || fail "gauge-host $*: said
$got
  where it should say
$expected"
}
expect 0 "mods/$a: ok
mods/$b: ok
gauge-host check: 2 modules in T s: 2 ok, 0 with notes, 0 with faults, 0 crashed or hung" check 'mods/*.gau'
expect 0 "mods\\$a: ok
mods\\$b: ok
gauge-host check: 2 modules in T s: 2 ok, 0 with notes, 0 with faults, 0 crashed or hung" check 'mods\*.gau'
expect 0 "mods/$a: ok" check "mods/${a%?????}?.GAU"
expect 2 "gauge-host check: 'mods/*.none' matches no file (see gauge-host check --help)" check 'mods/*.none'
expect 2 "gauge-host check: 'm*/$a': wildcards are expanded in a file's name only, not in its folder (see gauge-host check --help)" \
  check "m*/$a"
expect 2 "gauge-host render: 'mods/$b' is one argument too many (expected MODULE.gau) (see gauge-host render --help)" \
  render 'mods/*.gau' -o other/x.png
expect 2 "gauge-host click: missing X and Y (expected MODULE.gau X Y) (see gauge-host click --help)" click "mods/$a"
expect 2 "gauge-host click: '7' is one argument too many (expected MODULE.gau X Y) (see gauge-host click --help)" \
  click "mods/$a" 5 6 7
expect 2 "gauge-host values: missing VALUE (expected MODULE.gau VALUE ...) (see gauge-host values --help)" values "mods/$a"
expect 2 "gauge-host interface: 'x' and 'y' are 2 arguments too many (expected no arguments) (see gauge-host interface --help)" \
  interface x y
expect 2 "gauge-host check: missing MODULE.gau (expected MODULE.gau ...) (see gauge-host check --help)" check
expect 2 "gauge-host check: --time-limit '0.001' is shorter than the clock measures: the shortest is 0.02 seconds (see gauge-host check --help)" \
  check --time-limit 0.001 "mods/$a"
# The shortest limit is taken (whether a module is checked within it is the
# machine's matter).
set +e
said=$(gauge_host check --time-limit 0.02 "mods/$a" 2>&1); code=$?
set -e
[ "$code" -ne 2 ] || fail "--time-limit 0.02 was refused: $said"

# -o -: the PNG on standard output, the same bytes as in a file; refused in
# words where a verb writes several files or prints its report there.
gauge_host render "mods/$a" -o other/file.png
gauge_host render "mods/$a" -o - >other/stdout.png
cmp -s other/file.png other/stdout.png || fail "render -o - did not write the PNG of render -o FILE"
[ "$(head -c 4 other/stdout.png | od -An -tx1 | tr -d ' \n')" = 89504e47 ] || fail "render -o - wrote no PNG"
expect 2 "gauge-host bitmaps: -o - would write to standard output, which holds one file; bitmaps writes a folder of them: give a folder (see gauge-host bitmaps --help)" \
  bitmaps "mods/$a" -o -
expect 2 "gauge-host preview: -o - would write to standard output, which holds one file; preview writes a folder of them: give a folder (see gauge-host preview --help)" \
  preview mods -o -
# click's picture likewise, its report then on standard error.
gauge_host click "mods/$a" 5 5 -o other/click.png >other/click-report.txt
gauge_host click "mods/$a" 5 5 -o - >other/click-stdout.png 2>other/click-stderr.txt
cmp -s other/click.png other/click-stdout.png || fail "click -o - did not write the PNG of click -o FILE"
cmp -s other/click-report.txt other/click-stderr.txt || fail "click -o - did not print its report on standard error"
[ ! -e - ] && [ ! -e other/- ] || fail "-o - made a file named -"


# Outputs that cannot be written say why in their own words, though Wine
# reports them as "not found": a name longer than file systems take, and a
# folder on a system file system. (A read-only file system, told from the
# mount table too, needs a mount made as root: tried by hand.)
long=$(printf 'n%.0s' $(seq 1 300))
expect 1 "gauge-host: other/$long.png: cannot be written: the name is too long (304 characters; a file name takes at most 255)" \
  render "mods/$a" -o "other/$long.png"
expect 1 "gauge-host: /proc/picture.png: cannot be written: the folder /proc is on the system's proc file system, which holds no files" \
  render "mods/$a" -o /proc/picture.png

# preview into a folder it wrote before: the pictures of a module no longer
# in the run go, those of the modules still there stay, and a file of the
# user's, even one named like a picture, is kept.
mkdir -p prev/mods
cp "$module_a" "$module_b" prev/mods/
gauge_host preview prev/mods -o prev/out >/dev/null 2>&1 || fail "the first preview failed"
b_pictures=$(ls prev/out | grep -c "^${b%.gau}-" || true)
[ "$b_pictures" -gt 0 ] || fail "the first preview wrote no picture of $b"
echo mine >prev/out/notes-on.png
rm "prev/mods/$b"
gauge_host preview prev/mods -o prev/out >/dev/null 2>&1 || fail "the second preview failed"
left=$(ls prev/out | grep -c "^${b%.gau}-" || true)
[ "$left" -eq 0 ] || fail "$left picture(s) of $b, no longer in the run, were kept"
ls prev/out | grep -q "^${a%.gau}-" || fail "the pictures of $a were removed"
[ "$(cat prev/out/notes-on.png)" = mine ] || fail "a file the preview did not write was removed"
# A Linux file name with a line break and a terminal escape, reached by a
# pattern: printed escaped on its own line, whatever Wine makes of the file,
# and no line of its own that says a module is ok.
mkdir -p named
cp "$module_a" "named/kel_x"$'\n'"kel_levers.gau: ok"$'\e'"[2J.gau"
set +e
said=$(gauge_host check 'named/*.gau' 2>&1)
set -e
said=$(tr -d '\r' <<<"$said")
[ "$(wc -l <<<"$said")" -eq 1 ] || fail "a file name with a line break printed $(wc -l <<<"$said") lines: $said"
[[ $said == 'named/kel_x\nkel_levers.gau: ok\x1b[2J.gau: '* ]] || fail "the file name is not escaped: $said"
[[ $said != *$'\e'* ]] || fail "an escape of a file name reached the terminal"

[ "$failures" -eq 0 ] && echo "verb conventions: wildcards, -o -, time limits and argument counts as a Windows user expects"
exit "$failures"
