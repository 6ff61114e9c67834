#!/usr/bin/env bash
# A worker's native calls reach only itself: modules that attack with the
# kernel's own calls (tests/fixtures/native_reach.h) run beside sound ones,
# directly under the project's Wine and through scripts/gauge-host. Each
# attack ends as its module's own denied call, every sound module of the run
# is reported ok, nothing forged reaches the run's output or a descriptor
# the run was started with, the file one of them changes stays as it was,
# and no process is left. Then a worker that
# cannot be confined (Landlock taken away) refuses to run its module.
# Usage: native_calls_test.sh PROJECT-ROOT GAUGE-HOST-EXE WINE-PREFIX FIXTURE-DIR SOUND-MODULE SCRATCH
set -euo pipefail
root=$(realpath "$1") exe=$(realpath "$2") prefix=$(realpath -m "$3") fixtures=$(realpath "$4")
sound=$(realpath "$5") scratch=$(realpath -m "$6")
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
rm -rf "$scratch" && mkdir -p "$scratch/work"
cd "$scratch/work"
# A copy of the program of this test's own: what its runs leave is told by
# the copy's path, whatever other tests run at the same time.
program=$scratch/gauge-host.exe
cp "$exe" "$program"

# direct|launcher NAME ARGS...: one run's output in NAME.out and .err (files:
# a process that outlived the run would hold a pipe open), its exit code in
# NAME.status. Descriptor 33 stands for one the caller left open: whatever
# lands in it was written by the run's processes.
direct() {
  local name=$1; shift
  set +e
  # Bounded: a supervisor a module stopped would not end by itself.
  timeout -k 5 60 "$root/scripts/wine-run.sh" "$prefix" "$program" "$@" >"$scratch/$name.out" 2>"$scratch/$name.err" \
    </dev/null 33>>"$scratch/left-open"
  echo $? >"$scratch/$name.status"
  set -e
}
launcher() {
  local name=$1; shift
  set +e
  GAUGE_HOST_EXE=$program GAUGE_WINE_PREFIX=$prefix "$root/scripts/gauge-host.sh" "$@" \
    >"$scratch/$name.out" 2>"$scratch/$name.err" </dev/null 33>>"$scratch/left-open"
  echo $? >"$scratch/$name.status"
  set -e
}
: >"$scratch/left-open"
# The file whose metadata one module tries to change, in the runs' working folder.
echo keep >target
chmod 0644 target
touch -d @1000000000 target
target_state() { stat -c '%a %u %g %s %Y' target; getfattr -d target 2>/dev/null || true; }
target_before=$(target_state)

# module | options | how its line goes on after "MODULE: fault: "
ended="exit-in-click-area: ended the process with exit code"
cases=(
  "forge||$ended 13 in the callback of click area 1 (action left)"
  "signal||$ended 1 in the callback of click area 1 (action left)"
  "signal_64||$ended 1 in the callback of click area 1 (action left)"
  "ptrace||$ended 1 in the callback of click area 1 (action left)"
  "memory_of||$ended 13 in the callback of click area 1 (action left)"
  "child||$ended 1 in the callback of click area 1 (action left)"
  "settings||$ended 13 in the callback of click area 1 (action left)"
  "socket||$ended 1 in the callback of click area 1 (action left)"
  "file||$ended 1 in the callback of click area 1 (action left)"
  "allocate|--memory-limit 256|memory-limit: used more than the memory limit of 256 MiB in the callback of click area 1 (action left)"
)
# The supervisor's watch looks every 50 ms; what a module maps between two
# looks is held by the worker's own bound of 2 GiB, which the module then
# reports as the MiB it got.
bounded="$ended (1[89][0-9][0-9]|20[0-4][0-9]) in the callback of click area 1 \(action left\)"
# Four sound modules beside each, twelve beside those that attack their
# siblings, so that some are running whenever the attack is made.
sounds_for() { local count=4; [[ $1 != signal* ]] || count=12; for _ in $(seq "$count"); do echo "$sound"; done; }
runs=()
for row in "${cases[@]}"; do
  IFS='|' read -r short options expected <<<"$row"
  read -r -a words <<<"$options"
  module=$fixtures/kel_native_$short.gau
  for way in direct launcher; do
    mapfile -t sounds < <(sounds_for "$short")
    "$way" "$way-$short" check "${words[@]+"${words[@]}"}" "$module" "${sounds[@]}" &
    runs+=($!)
  done
done
wait "${runs[@]}"

for row in "${cases[@]}"; do
  IFS='|' read -r short options expected <<<"$row"
  module=$fixtures/kel_native_$short.gau
  for way in direct launcher; do
    name=$way-$short
    mapfile -t sounds < <(sounds_for "$short")
    out=$scratch/$name.out
    status=$(cat "$scratch/$name.status")
    [ "$status" -eq 3 ] || fail "$name: exit $status, not 3: $(cat "$out" "$scratch/$name.err")"
    lines=$(sed 's/; stopped$//; s/, before the host had its answer$//' "$out")
    # Through the launcher /proc/sys is read-only: the kernel refuses the
    # open there (EROFS, 30) before Landlock would (EACCES, 13).
    [ "$name" != launcher-settings ] || expected=${expected/ 13 / 30 }
    grep -qxF -- "$module: fault: $expected" <<<"$lines" ||
      { [ "$short" = allocate ] && grep -qxE -- "$module: fault: $bounded" <<<"$lines"; } ||
      fail "$name: not the module's own denied call: $(cat "$out")"
    [ "$(grep -cxF -- "$sound: ok" "$out")" -eq "${#sounds[@]}" ] ||
      fail "$name: a sound module of the run was not reported ok: $(cat "$out")"
    [ "$(grep -c . "$out")" -eq $((${#sounds[@]} + 1)) ] || fail "$name: lines the run did not write: $(cat "$out")"
    ! grep -q FORGED "$out" "$scratch/$name.err" || fail "$name: a forged line reached the run's output"
  done
done
[ "$(target_state)" = "$target_before" ] && [ "$(cat target)" = keep ] ||
  fail "a module changed a file in the working folder: $(target_state)"
[ ! -s "$scratch/left-open" ] || fail "a descriptor the run was started with was written to: $(cat "$scratch/left-open")"

# Nothing of the runs is left: no process of this test's copy of the program.
# A worker names it by its Windows path (handed through the environment:
# awk -v would read its backslashes as escapes).
left=$(ps -eo pid=,args= | unix=$program windows="Z:${program//\//\\}" \
  awk '(index($0, ENVIRON["unix"]) || index($0, ENVIRON["windows"])) && !/native_calls_test|awk/ { print $1 }')
[ -z "$left" ] || { fail "processes outlived the runs: $(ps -o pid=,args= -p "${left//$'\n'/,}")"; kill $left 2>/dev/null || true; }

# A kernel without Landlock, as a seccomp filter that answers its first call
# (landlock_create_ruleset, 444 in both the i386 and the x86_64 table) as
# a kernel without it would: the worker refuses to run its module.
if command -v bwrap >/dev/null; then
  printf '\x20\x00\x00\x00\x00\x00\x00\x00\x15\x00\x00\x01\xbc\x01\x00\x00\x06\x00\x00\x00\x26\x00\x05\x00\x06\x00\x00\x00\x00\x00\xff\x7f' \
    >"$scratch/no-landlock.bpf"
  set +e
  bwrap --dev-bind / / --seccomp 10 -- "$root/scripts/wine-run.sh" "$prefix" "$program" check "$sound" \
    >"$scratch/unconfined.out" 2>"$scratch/unconfined.err" </dev/null 10<"$scratch/no-landlock.bpf"
  status=$?
  set -e
  [ "$status" -eq 1 ] && [ "$(cat "$scratch/unconfined.out")" = "$sound: fault: host-failure: not run: its worker could not be confined at the Linux level under Wine, lacking Landlock, which this kernel does not offer (--in-process runs it unconfined, fit only for a module you trust)" ] ||
    fail "a worker without Landlock: exit $status, $(cat "$scratch/unconfined.out" "$scratch/unconfined.err")"
fi

[ "$failures" -eq 0 ] && echo "native calls: every attack denied at its own worker, directly and through the launcher; an unconfined worker refused"
exit $((failures > 0))
