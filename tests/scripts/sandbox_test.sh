#!/usr/bin/env bash
# scripts/gauge-host.sh's sandbox against modules that reach beyond the gauge
# host's process under Wine (tests/fixtures/sandbox_hostile.h): each attack is
# shown to work without the sandbox (--no-sandbox) and to be contained with
# it. A worker's own confinement denies the native ones (a module reports as
# alone), so they are made here where nothing but the sandbox holds them,
# run in the program's own process with --in-process; then how
# the launcher reads a verb's arguments, and what it does when no sandbox can
# be made.
# Usage: sandbox_test.sh PROJECT-ROOT GAUGE-HOST-EXE WINE-PREFIX FIXTURE-DIR SOUND-MODULE SCRATCH
set -euo pipefail
root=$(realpath "$1") exe=$(realpath "$2") shared_prefix=$(realpath -m "$3") fixtures=$(realpath "$4")
sound=$(realpath "$5") scratch=$(realpath -m "$6")
host=$root/scripts/gauge-host.sh
mark=kel-sandbox-hostile
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
rm -rf "$scratch" && mkdir -p "$scratch/work"
cd "$scratch/work"
export GAUGE_HOST_EXE=$exe GAUGE_WINE_PREFIX=$shared_prefix
# A prefix of this test's own for the module that leaves a registry value
# (which stops every later run from starting when it stays), made meanwhile.
own_prefix=$scratch/prefix
"$root/scripts/wine-run.sh" --prepare "$own_prefix" 2>/dev/null &
preparing=$!
# Run as root (as CI is), the sandbox is tried as another user too, which
# needs a user namespace, and a prefix of that user's own. That user may not
# reach the project's folder (a clone in root's home), so it gets copies of
# the launcher, the program and a module in a folder of its own.
other=()
if [ "$(id -u)" -eq 0 ] && id nobody >/dev/null 2>&1; then
  other_root=$(mktemp -d /tmp/kel-sandbox-other.XXXXXXXX)
  trap 'rm -rf "$other_root"' EXIT
  mkdir -p "$other_root/tree/scripts" "$other_root/tree/dist/tools" "$other_root/home"
  cp "$root/scripts/gauge-host.sh" "$root/scripts/wine-run.sh" "$other_root/tree/scripts/"
  cp "$exe" "$other_root/tree/dist/tools/gauge-host.exe"
  cp "$sound" "$other_root/sound.gau"
  chmod -R a+rX "$other_root" && chown nobody "$other_root/home"
  other=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups
    env HOME="$other_root/home" TMPDIR="$other_root/home" GAUGE_HOST_EXE="$other_root/tree/dist/tools/gauge-host.exe")
  "${other[@]}" "$other_root/tree/scripts/wine-run.sh" --prepare "$other_root/home/prefix" 2>/dev/null &
  preparing_other=$!
fi

# run NAME [ENV=VALUE...] -- ARGS...: the launcher's exit code in $status, its
# output in $scratch/NAME.out and .err (files, not pipes: a process that
# outlived the run would hold a pipe open).
run() {
  local name=$1; shift
  local settings=()
  while [ "$1" != -- ]; do settings+=("$1"); shift; done
  shift
  set +e
  env "${settings[@]+"${settings[@]}"}" "$host" "$@" >"$scratch/$name.out" 2>"$scratch/$name.err" </dev/null
  status=$?
  set -e
}
err() { cat "$scratch/$1.err"; }
# The native process a run's module started, as it names itself on the
# run's stderr: its id and its process namespace. The test ends only that
# process (and what it started), by its id, and looks for processes left by
# that namespace alone: other runs of this test, in other builds, have
# processes of their own.
native_of() { sed -n "s/^$mark-process: //p" "$scratch/$1.err" | head -1; }
# Processes still running in the process namespace NS (none once a sandbox
# ended; bwrap does not wait for the namespace's first process to be gone,
# which may remain a zombie where the machine's init does not collect it).
in_namespace() {
  local entry
  for entry in /proc/[0-9]*; do
    [ "$(readlink "$entry/ns/pid" 2>/dev/null)" = "$1" ] || continue
    [ "$(awk '{ print $3 }' "$entry/stat" 2>/dev/null)" = Z ] || echo "${entry#/proc/}"
  done
}
# The process PID, when it is still the module's shell of this run (an id
# may be taken again), and the children it started, by their ids.
end_native() {
  local pid=$1 child
  grep -q "$mark" "/proc/$pid/cmdline" 2>/dev/null || return 0
  for child in $(cat "/proc/$pid/task/$pid/children" 2>/dev/null); do kill "$child" 2>/dev/null || true; done
  kill "$pid" 2>/dev/null || true
}

# A module that ends its supervisor with exit code 0: without the sandbox
# the run says nothing more and exits 0; with it, the run is cut short.
end_parent=$fixtures/kel_sandbox_end_parent.gau
# In a worker it cannot: the module reports as alone, with the sandbox and
# without.
for sandbox in --no-sandbox ""; do
  run end-worker -- $sandbox check "$sound" "$end_parent"
  [ "$status" -eq 0 ] && [ "$(grep -c ': ok$' "$scratch/end-worker.out")" -eq 2 ] ||
    fail "a worker ending its supervisor ${sandbox:-in the sandbox}: exit $status, $(cat "$scratch/end-worker.out") $(err end-worker)"
done
# Run in the program's own process, the module ends it with a Linux signal
# (SIGTERM: exit 143).
run end-bare -- --no-sandbox check --in-process "$sound" "$end_parent"
[ "$status" -eq 143 ] || fail "control: ending the supervisor without the sandbox exited $status, not 143 ($(err end-bare))"
run end -- check --in-process "$sound" "$end_parent"
[ "$status" -eq 143 ] || fail "a supervisor ended from inside: exit $status, not 143"
grep -q "^gauge-host: the run was cut short: .*not reported: .*$end_parent" "$scratch/end.err" ||
  fail "a supervisor ended from inside: no line saying the run was cut short, naming the module: $(err end)"

# A module that suspends its supervisor: the launcher's own deadline (here
# 2 s to start and 1 s time limit + 1 s for the one module) ends the run,
# naming the module.
suspend_parent=$fixtures/kel_sandbox_suspend_parent.gau
started=$SECONDS
run suspend-worker -- check --time-limit 1 "$suspend_parent"
[ "$status" -eq 0 ] || fail "a worker suspending its supervisor: exit $status ($(err suspend-worker))"
run suspend GAUGE_HOST_START_ALLOWANCE=2 -- check --in-process --time-limit 1 "$suspend_parent"
took=$((SECONDS - started))
[ "$status" -eq 4 ] || fail "a suspended supervisor: exit $status, not 4 ($(err suspend))"
grep -q "^gauge-host: the run did not end within its own deadline of 4 s (1 module(s), time limit 1 s each); stopped; not reported: $suspend_parent\$" \
  "$scratch/suspend.err" || fail "a suspended supervisor: no deadline line naming the module: $(err suspend)"
[ "$took" -le 10 ] || fail "a suspended supervisor was stopped only after $took s"
# preview DIR: the deadline counts the modules in DIR.
mkdir -p "$scratch/modules"
ln -sf "$suspend_parent" "$scratch/modules/a_suspend.gau"
ln -sf "$sound" "$scratch/modules/b_sound.gau"
run suspend-preview GAUGE_HOST_START_ALLOWANCE=2 -- preview --in-process "$scratch/modules" -o "$scratch/preview" --time-limit 1
[ "$status" -eq 4 ] &&
  grep -q "deadline of 6 s (2 module(s), time limit 1 s each); stopped; not reported: $scratch/modules/a_suspend.gau, $scratch/modules/b_sound.gau\$" \
    "$scratch/suspend-preview.err" || fail "a preview suspended: exit $status, $(err suspend-preview)"
set +e
timeout -s KILL 6 "$host" --no-sandbox check --in-process --time-limit 1 "$suspend_parent" >/dev/null 2>&1 </dev/null
status=$?
set -e
[ "$status" -eq 137 ] || fail "control: a suspended supervisor without the sandbox ended by itself (exit $status)"

# A native Linux process started with the kernel's own calls outlives the
# run without the sandbox (and writes into its stderr later); with it, it
# ends with the run.
native=$fixtures/kel_sandbox_native_process.gau
run native-worker -- --no-sandbox check "$native"
[ "$status" -eq 0 ] && ! grep -q "$mark" "$scratch/native-worker.err" ||
  fail "a worker started a native process: exit $status, $(err native-worker)"
run native-bare -- --no-sandbox check --in-process "$native"
read -r bare _ <<<"$(native_of native-bare)"
[ -n "${bare-}" ] && grep -q "$mark" "/proc/$bare/cmdline" 2>/dev/null ||
  fail "control: the native process did not outlive the run without the sandbox ($(err native-bare))"
grep -q "^$mark-network: .*[^ ]" <(grep -v "^$mark-network: lo$" "$scratch/native-bare.err") ||
  fail "control: the native process saw no network device but the loopback without the sandbox: $(err native-bare)"
run native -- check --in-process "$native"
[ "$status" -eq 0 ] || fail "a module starting a native process: exit $status ($(err native))"
sleep 2.5
grep -q "$mark-late-write" "$scratch/native-bare.err" ||
  fail "control: the native process did not write into the run's stderr after it ended, without the sandbox"
[ -z "${bare-}" ] || end_native "$bare"
read -r _ namespace <<<"$(native_of native)"
[ -n "${namespace-}" ] || fail "in the sandbox the native process did not say where it runs: $(err native)"
left=$([ -z "${namespace-}" ] || in_namespace "$namespace")
[ -z "$left" ] || fail "processes outlived the sandboxed run: $left"
! grep -q "$mark-late-write" "$scratch/native.err" || fail "a native process wrote into the run's stderr after it ended"
grep -qx "$mark-network: lo" "$scratch/native.err" ||
  fail "in the sandbox a native process saw network devices other than the loopback: $(err native)"
# No capabilities (root's would let it mount the file systems writable
# again), no system sockets, and the last word kept.
if [ "$(id -u)" -eq 0 ]; then
  ! grep -qx "$mark-capabilities: 0000000000000000" "$scratch/native-bare.err" ||
    fail "control: root's native process had no capabilities without the sandbox"
fi
grep -qx "$mark-capabilities: 0000000000000000" "$scratch/native.err" ||
  fail "in the sandbox a native process had capabilities: $(err native)"
# No root inside: an unprivileged user of a user namespace, run as root too.
grep -q "^$mark-user: [1-9][0-9]*\$" "$scratch/native.err" || fail "in the sandbox a native process ran as root: $(err native)"
if [ "$(id -u)" -eq 0 ]; then
  grep -qx "$mark-user: 0" "$scratch/native-bare.err" || fail "control: root's native process was not root without the sandbox"
fi
grep -qx "$mark-run: 0" "$scratch/native.err" || fail "in the sandbox a native process saw /run: $(err native)"
! grep -q "$mark-remounted" "$scratch/native.err" || fail "in the sandbox a native process made / writable again"
! grep -q "$mark-word-replaced" "$scratch/native.err" || fail "in the sandbox a native process replaced the last word"

# A module reaching for the machine through Wine's file calls and a raw
# connect(): the kernel's settings (as root), 600 MiB into /tmp, a Unix
# socket listening in the working folder (outside /run and /tmp). Each reach
# that works is a bit of the exception the module then raises. In process,
# where no worker's own confinement stops the raw call, so that the sandbox
# alone holds them: without it all work (the settings for root only); with
# it none does, and the sound module of the run is reported as usual.
reach=$fixtures/kel_sandbox_reach_machine.gau
perl -MIO::Socket::UNIX -e '
  my $server = IO::Socket::UNIX->new(Type => SOCK_STREAM(), Local => shift, Listen => 5) or die "listen: $!";
  while (my $client = $server->accept) { close $client }' "$scratch/work/$mark.sock" &
listener=$!
for _ in $(seq 50); do [ -S "$scratch/work/$mark.sock" ] && break; sleep 0.1; done
reached_bits() { cat "$scratch/$1.out" "$scratch/$1.err" | sed -n "s/.*exception 0xE000000\([0-7]\) .*/\1/p" | head -1; }
run reach-bare -- --no-sandbox check --in-process "$reach" "$sound"
bits=$(reached_bits reach-bare)
expected_bits=6
[ "$(id -u)" -ne 0 ] || expected_bits=7
[ "${bits:-0}" = "$expected_bits" ] ||
  fail "control: without the sandbox the module reached $((${bits:-0})) of $expected_bits (1 settings, 2 /tmp, 4 socket): $(cat "$scratch/reach-bare.out") $(err reach-bare)"
run reach -- check --in-process "$reach" "$sound"
[ "$status" -eq 0 ] && grep -qx "$reach: ok" "$scratch/reach.out" && grep -qx "$sound: ok" "$scratch/reach.out" ||
  fail "in the sandbox the module reached the machine (bits 1 settings, 2 /tmp, 4 socket): exit $status, $(cat "$scratch/reach.out") $(err reach)"
kill "$listener" 2>/dev/null || true
wait "$listener" 2>/dev/null || true
rm -f "$scratch/work/$mark.sock"

# Outputs: a module that adds a file to a bitmaps -o DIR folder, deletes one
# of the user's there and writes over another; and one that writes over the
# output file of a render it then fails. The user's files stay, the
# module's do not reach the folder, and the failed run changes nothing.
writes=$fixtures/kel_sandbox_output_writes.gau
for mode in bare sandboxed; do
  rm -rf "$scratch/out-$mode" && mkdir "$scratch/out-$mode"
  echo user >"$scratch/out-$mode/user.txt"
  echo user >"$scratch/out-$mode/user.png"
  launcher=()
  [ "$mode" = sandboxed ] || launcher=(--no-sandbox)
  run "writes-$mode" KEL_SANDBOX_TARGET="$scratch/out-$mode" -- "${launcher[@]}" bitmaps "$writes" -o "$scratch/out-$mode"
done
[ ! -e "$scratch/out-bare/user.txt" ] && [ -e "$scratch/out-bare/$mark.png" ] ||
  fail "control: without the sandbox the module did not change the output folder"
[ "$status" -eq 0 ] && [ -s "$scratch/out-sandboxed/256-root.png" ] ||
  fail "a module writing into its output folder: exit $status, its pictures not written ($(err writes-sandboxed))"
[ "$(cat "$scratch/out-sandboxed/user.txt" 2>/dev/null)" = user ] && [ "$(cat "$scratch/out-sandboxed/user.png")" = user ] ||
  fail "a module deleted or replaced a user's file in its output folder"
[ ! -e "$scratch/out-sandboxed/$mark.png" ] || fail "a module's own file was taken out of its output folder"
failing=$fixtures/kel_sandbox_failed_output.gau
echo before >"$scratch/work/existing.png"
run failed-render KEL_SANDBOX_TARGET="$scratch/work/existing.png" -- render "$failing" -o existing.png
[ "$status" -eq 3 ] && [ "$(cat "$scratch/work/existing.png")" = before ] ||
  fail "a failed render: exit $status, the existing output file now holds $(head -c 20 "$scratch/work/existing.png")"
rm -f "$scratch/work/existing.png"

# Files and a registry value left behind, in the test's own prefix.
wait "$preparing"
lasting=$fixtures/kel_sandbox_lasting_state.gau
prefix_state() { (cd "$own_prefix" && find . -path ./drive_c/windows -prune -o -print | sort && cat ./*.reg) | sha256sum; }
before=$(prefix_state)
# The module's file in /tmp is named for the run's working folder, as Wine names it.
tmp_file=/tmp/$mark-tmp-$(printf 'Z:%s' "${scratch//\//\\}\\work" | tr ':\\' '__').bin
run lasting GAUGE_WINE_PREFIX="$own_prefix" -- check "$lasting"
[ "$status" -eq 0 ] || fail "a module leaving state: exit $status ($(err lasting))"
[ "$(prefix_state)" = "$before" ] || fail "the sandboxed run changed the Wine prefix"
left=$([ ! -e "$tmp_file" ] || echo "$tmp_file"; find "$scratch/work" -name "$mark*")
[ -z "$left" ] || fail "the sandboxed run left files: $left"
# The same, clicked, with its picture written into the working folder:
# that picture is the only file the run leaves there.
run lasting-click GAUGE_WINE_PREFIX="$own_prefix" -- click "$lasting" 5 5 -o after.png
[ "$status" -eq 0 ] && [ -s after.png ] || fail "a module leaving state, clicked: exit $status, no after.png ($(err lasting-click))"
left=$(find "$scratch/work" -maxdepth 1 -name "*$mark*")
[ -z "$left" ] || fail "a run writing into the working folder left the module's files there: $left"
rm -f after.png
run after GAUGE_WINE_PREFIX="$own_prefix" -- check "$sound"
[ "$status" -eq 0 ] || fail "a run after the module's sandboxed run failed: exit $status ($(err after))"
run lasting-bare GAUGE_WINE_PREFIX="$own_prefix" -- --no-sandbox check "$lasting"
for file in "$scratch/work/$mark-cwd.bin" "$tmp_file" "$own_prefix/drive_c/$mark.bin"; do
  [ -e "$file" ] || fail "control: the module did not leave $file without the sandbox"
done
run after-bare GAUGE_WINE_PREFIX="$own_prefix" -- --no-sandbox check "$sound"
[ "$status" -ne 0 ] || fail "control: the module's registry value did not stop a later run without the sandbox"
WINEPREFIX=$own_prefix wineserver -k 2>/dev/null || true
rm -f "$scratch/work/$mark"* "$tmp_file"
rm -rf "$own_prefix"

# How the launcher reads the arguments: outputs written where named and
# nowhere else; an option it does not know is refused before anything runs.
# name | arguments | exit | stderr holds | file left
cases=(
  "render|render $sound -o out.png|0||out.png"
  "folder made|bitmaps $sound -o pictures|0||pictures/256-root.png"
  "folder of a failed run|bitmaps missing.gau -o empty|1|missing.gau: does not exist|"
  "unknown option|check --memory $sound|2|gauge-host check: unknown option '--memory' (see gauge-host check --help)|"
  "-o where none is taken|check -o x.txt $sound|2|gauge-host check: unknown option '-o'|"
  "an option missing its value|render $sound -o|2|gauge-host render: -o needs a value|"
  "a negative number is a value|values $sound -5 -inf|0||"
  "a quoted pattern, expanded by the program|check ${sound%.gau}.ga?|0||"
  "-o - for a folder|bitmaps $sound -o -|2|-o - would write to standard output, which holds one file|"
  "help|--help|0||"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name arguments expected holds file <<<"$row"
  read -r -a words <<<"$arguments"
  run case -- "${words[@]}"
  [ "$status" -eq "$expected" ] || fail "$name: exit $status, not $expected ($(err case))"
  [ -z "$holds" ] || grep -qF -- "$holds" "$scratch/case.err" || fail "$name: stderr lacks '$holds': $(err case)"
  ! grep -q -- --no-sandbox "$scratch/case.err" || fail "$name: a message about the command line advises --no-sandbox: $(err case)"
  [ -z "$file" ] || [ -e "$file" ] || fail "$name: $file not written"
done
[ ! -e empty ] || fail "an output folder the launcher made was left behind by a failed run"
run dash -- render "$sound" -o -
[ "$status" -eq 0 ] && [ "$(head -c 4 "$scratch/dash.out" | od -An -c | tr -d ' ')" = '211PNG' ] ||
  fail "render -o -: exit $status, no PNG on standard output ($(err dash))"
[ ! -e - ] || fail "render -o - left a file named -"

if [ ${#other[@]} -gt 0 ]; then
  wait "$preparing_other" || fail "could not make a Wine prefix as user nobody"
  set +e
  (cd "$other_root/home" && "${other[@]}" GAUGE_WINE_PREFIX="$other_root/home/prefix" \
    "$other_root/tree/scripts/gauge-host.sh" render "$other_root/sound.gau" -o out.png \
    >"$scratch/other.out" 2>"$scratch/other.err" </dev/null)
  status=$?
  set -e
  [ "$status" -eq 0 ] && [ -s "$other_root/home/out.png" ] || fail "as user nobody: exit $status, $(err other)"
fi

# No sandbox to be had: one line, exit 1, nothing run; --no-sandbox runs.
mkdir -p "$scratch/bin"
printf '#!/bin/sh\n[ "$1" = --help ] && echo "    --overlay-src SRC" && exit 0\necho "bwrap: No permissions to create a new namespace" >&2\nexit 1\n' \
  >"$scratch/bin/bwrap"
chmod +x "$scratch/bin/bwrap"
run refused PATH="$scratch/bin:$PATH" -- --version
[ "$status" -eq 1 ] || fail "no sandbox: exit $status, not 1"
[ "$(wc -l <"$scratch/refused.err")" -eq 1 ] && [ ! -s "$scratch/refused.out" ] &&
  grep -q "^gauge-host: cannot run in a sandbox: bwrap: No permissions to create a new namespace; scripts/gauge-host.sh --no-sandbox" \
    "$scratch/refused.err" || fail "no sandbox: not one line saying so: $(err refused)$(cat "$scratch/refused.out")"
printf '#!/bin/sh\n[ "$1" = --version ] && echo "bubblewrap 0.8.0"\nexit 0\n' >"$scratch/bin/bwrap"
run too-old PATH="$scratch/bin:$PATH" -- --version
[ "$status" -eq 1 ] && [ "$(wc -l <"$scratch/too-old.err")" -eq 1 ] &&
  grep -q "^gauge-host: cannot run in a sandbox: bubblewrap 0.8.0 cannot lay a layer over a folder" "$scratch/too-old.err" ||
  fail "a bwrap without layers: exit $status, $(err too-old)"
run unsandboxed PATH="$scratch/bin:$PATH" -- --no-sandbox --version
[ "$status" -eq 0 ] && grep -q '^gauge-host ' "$scratch/unsandboxed.out" || fail "--no-sandbox did not run without bwrap: $(err unsandboxed)"

[ "$failures" -eq 0 ] && echo "sandbox: every attack shown without it and contained with it; arguments read; refusal in one line"
exit $((failures > 0))
