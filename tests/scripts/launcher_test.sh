#!/usr/bin/env bash
# scripts/gauge-host.sh wherever a user keeps files: a table of layouts (TMPDIR,
# where the checkout, the modules and the outputs are, through symbolic links,
# relative, with "..", spaces and letters beyond ASCII, under /tmp and /run,
# inputs on a read-only file system), each through every verb that writes;
# names that look like options or patterns checked as the modules they are;
# and an interrupt in the middle of a run of many modules.
# Usage: launcher_test.sh PROJECT-ROOT GAUGE-HOST-EXE WINE-PREFIX SOUND-MODULE SPINNING-MODULE SCRATCH
set -euo pipefail
root=$(realpath "$1") exe=$(realpath "$2") prefix=$(realpath -m "$3") sound=$(realpath "$4")
spinning=$(realpath "$5") scratch=$(realpath -m "$6")
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
rm -rf "$scratch" && mkdir -p "$scratch"
# Folders of this test's own under /tmp and /run, gone when it ends.
under_tmp=$(mktemp -d /tmp/kel-launcher.XXXXXXXX)
under_run=
if [ -w /run ]; then
  under_run=$(mktemp -d /run/kel-launcher.XXXXXXXX)
elif [ -d "/run/user/$(id -u)" ] && [ -w "/run/user/$(id -u)" ]; then
  under_run=$(mktemp -d "/run/user/$(id -u)/kel-launcher.XXXXXXXX")
fi
trap 'rm -rf "$under_tmp" ${under_run:+"$under_run"}' EXIT

# A checkout at DIR: the launcher, Wine's launcher and the program, where
# a clone has them.
checkout_at() {
  mkdir -p "$1/scripts" "$1/dist/tools"
  cp "$root/scripts/gauge-host.sh" "$root/scripts/wine-run.sh" "$1/scripts/"
  cp "$exe" "$1/dist/tools/gauge-host.exe"
}
# Modules at DIR, named as their gauge so that they check sound.
modules_at() { mkdir -p "$1" && cp "$sound" "$1/kel_drawing.gau"; }

# run NAME TMPDIR LAUNCHER -- ARGS...: in the working folder $work; exit code
# in $status, output in $scratch/NAME.out and .err.
run() {
  local name=$1 tmp=$2 launcher=$3
  shift 4
  set +e
  (cd "$work" && if [ "$tmp" = unset ]; then unset TMPDIR; else export TMPDIR=$tmp; fi &&
    GAUGE_WINE_PREFIX=$prefix "$launcher" "$@" >"$scratch/$name.out" 2>"$scratch/$name.err" </dev/null)
  status=$?
  set -e
}
err() { head -c 2000 "$scratch/$1.err"; }

# Layouts: name | TMPDIR | checkout | modules | outputs | working folder |
# modules as given | outputs as given. "build" is the project's own
# checkout; T is a folder under /tmp, R one under /run, S the scratch folder.
checkout_at "$under_tmp/tree"
modules_at "$under_tmp/real-modules"
mkdir -p "$under_tmp/real-out" "$scratch/tmp dir" "$scratch/Módulos x" "$scratch/Ausgabe ü" "$scratch/work dir"
modules_at "$scratch/Módulos x"
ln -s "$under_tmp/tree" "$under_tmp/link-tree"
ln -s "$under_tmp/real-modules" "$under_tmp/link-modules"
ln -s "$under_tmp/real-out" "$under_tmp/link-out"
modules_at "$scratch/plain/mods"
mkdir -p "$scratch/plain/out"
rows=(
  "plain, relative|unset|build|$scratch/plain|mods|out"
  "TMPDIR outside /tmp, with a space|$scratch/tmp dir|build|$scratch/plain|$scratch/plain/mods|$scratch/plain/out"
  "checkout, modules and outputs under /tmp|$under_tmp|$under_tmp/tree|$under_tmp|real-modules|real-out"
  "behind symbolic links under /tmp|unset|$under_tmp/link-tree|$under_tmp/link-out|$under_tmp/link-modules|$under_tmp/link-out"
  "relative with .., spaces, beyond ASCII|$under_tmp|build|$scratch/work dir|../Módulos x|../Ausgabe ü"
)
if [ -n "$under_run" ]; then
  checkout_at "$under_run/tree"
  modules_at "$under_run/modules"
  mkdir -p "$under_run/out"
  rows+=("under /run|$under_run|$under_run/tree|$under_run|$under_run/modules|out")
fi
for row in "${rows[@]}"; do
  IFS='|' read -r name tmp tree work modules out <<<"$row"
  launcher=$root/scripts/gauge-host.sh
  [ "$tree" = build ] || launcher=$tree/scripts/gauge-host.sh
  outputs=$out
  [[ $outputs == /* ]] || outputs=$work/$outputs
  rm -rf "$outputs"/{r.png,bm,c.xml,pv}
  for verb in render bitmaps check preview; do
    case $verb in
      render) words=(render "$modules/kel_drawing.gau" -o "$out/r.png") left=r.png ;;
      bitmaps) words=(bitmaps "$modules/kel_drawing.gau" -o "$out/bm") left=bm/256-root.png ;;
      check) words=(check --junit "$out/c.xml" -- "$modules/kel_drawing.gau") left=c.xml ;;
      preview) words=(preview "$modules" -o "$out/pv") left=pv/index.html ;;
    esac
    run layout "$tmp" "$launcher" -- "${words[@]}"
    [ "$status" -eq 0 ] && [ -s "$outputs/$left" ] ||
      fail "$name: ${words[*]}: exit $status, $left written: $([ -s "$outputs/$left" ] && echo yes || echo no); $(err layout)"
    ! grep -q -- '--no-sandbox\|^bwrap:' "$scratch/layout.err" || fail "$name: ${words[*]} said: $(err layout)"
  done
done
# Inputs on a read-only file system: a mount of this test's own (root only).
if [ "$(id -u)" -eq 0 ] && command -v unshare >/dev/null; then
  mkdir -p "$scratch/read-only/mods" "$scratch/read-only-out"
  modules_at "$scratch/read-only/mods"
  set +e
  (cd "$scratch/read-only-out" && unshare --mount --propagation private sh -c \
    'mount --bind -o ro "$1" "$1" && mount -o remount,bind,ro "$1" && GAUGE_WINE_PREFIX="$2" "$3" check -- "$1/mods/kel_drawing.gau"' \
    sh "$scratch/read-only" "$prefix" "$root/scripts/gauge-host.sh" >"$scratch/ro.out" 2>"$scratch/ro.err" </dev/null)
  status=$?
  set -e
  [ "$status" -eq 0 ] && grep -q ': ok$' "$scratch/ro.out" || fail "modules on a read-only file system: exit $status, $(err ro)"
fi

# Names that look like options or patterns, as a folder of uploads may hold:
# each is checked as the module it is, beside the sound one.
work=$scratch/uploads
mkdir -p "$work"
cp "$sound" "$work/kel_drawing.gau"
for name in --in-process --time-limit=86400 'x*y.gau' 'q?.gau' 'd"q.gau' 'br[ac].gau' 'xzy.gau'; do
  cp "$spinning" "$work/$name"
done
mapfile -t all < <(cd "$work" && printf '%s\n' *)
run names unset "$root/scripts/gauge-host.sh" -- check --time-limit 2 -- "${all[@]}"
for name in "${all[@]}"; do
  [ "$(grep -c -F -- "$name: " "$scratch/names.out" "$scratch/names.err" | awk -F: '{ n += $NF } END { print n }')" -ge 1 ] ||
    fail "check -- *: $name not reported as a module of its own: $(cat "$scratch/names.out") $(err names)"
done
grep -qx 'kel_drawing.gau: ok' "$scratch/names.out" || fail "check -- *: the sound module not ok: $(cat "$scratch/names.out")"
[ "$status" -ne 0 ] && [ "$status" -ne 2 ] || fail "check -- *: exit $status, as if an option had been given"
# The same pattern quoted: expanded by the program, once, to the same names.
run quoted unset "$root/scripts/gauge-host.sh" -- check --time-limit 2 -- '*'
diff <(sort "$scratch/names.out") <(sort "$scratch/quoted.out") >/dev/null ||
  fail "check -- '*' differs from check -- *: $(cat "$scratch/quoted.out")"
# A real name holding *, ? or " is that file alone, not a pattern over
# others, and is read as itself: the sound module, whose only fault there is
# its name.
work=$scratch/odd-names
mkdir -p "$work"
odd=('x*y.gau' 'q?.gau' 'd"q.gau')
for name in "${odd[@]}" xzy.gau; do cp "$sound" "$work/$name"; done
run literal unset "$root/scripts/gauge-host.sh" -- check -- "${odd[@]}"
for name in "${odd[@]}"; do
  grep -qxF -- "$name: fault: gauge-name: gauge name \"kel_drawing\" differs from the file name \"$name\" (expected \"kel_drawing.gau\")" \
    "$scratch/literal.out" || fail "$name: not checked as itself: $(cat "$scratch/literal.out")"
done
! grep -q '^xzy.gau' "$scratch/literal.out" || fail "names holding * and ? taken as patterns: $(cat "$scratch/literal.out")"

# An interrupt in the middle of a run of many modules, to the launcher's
# process group as a terminal's Ctrl-C is, or SIGTERM to the launcher: the
# run ends at once, no worker left, no partial output, one line naming what
# was not reported, exit 130 (143).
work=$scratch/many
mkdir -p "$work"
cp "$sound" "$work/kel_drawing.gau"
for i in $(seq -w 1 16); do cp "$spinning" "$work/spin$i.gau"; done
children_of() { cat "/proc/$1/task/$1/children" 2>/dev/null || true; }
set -m # the launcher in a process group of its own, as a terminal runs it
for signal in INT TERM; do
  rm -f "$work"/*.xml "$work"/.*part "$work"/*.part
  (cd "$work" && exec env GAUGE_WINE_PREFIX="$prefix" "$root/scripts/gauge-host.sh" check --time-limit 30 --junit report.xml \
    -- *.gau >"$scratch/interrupted.out" 2>"$scratch/interrupted.err" </dev/null) &
  launcher=$!
  # The sandbox's process namespace, once its workers run.
  namespace=
  for _ in $(seq 100); do
    sleep 0.1
    sandbox= first=
    for pid in $(children_of "$launcher"); do
      [ "$(cat "/proc/$pid/comm" 2>/dev/null)" != bwrap ] || sandbox=$pid
    done
    [ -z "$sandbox" ] || read -r first _ <<<"$(children_of "$sandbox")"
    [ -z "${first-}" ] || namespace=$(readlink "/proc/$first/ns/pid" 2>/dev/null) || true
    [ -n "$namespace" ] && [ -s "$scratch/interrupted.out" ] && break
  done
  sleep 1
  started=$SECONDS
  if [ "$signal" = INT ]; then kill -INT -- "-$launcher"; else kill -TERM "$launcher"; fi
  set +e
  wait "$launcher"
  status=$?
  set -e
  took=$((SECONDS - started))
  expected=130
  [ "$signal" = INT ] || expected=143
  [ "$status" -eq "$expected" ] || fail "SIG$signal: exit $status, not $expected ($(err interrupted))"
  [ "$took" -le 12 ] || fail "SIG$signal: the run ended only $took s later"
  last=$(tail -n 1 "$scratch/interrupted.err")
  [[ $last == *spin*.gau* ]] || fail "SIG$signal: the last line names no module not reported: $(err interrupted)"
  leftovers=$(ls -A "$work" | grep -v '\.gau$' || true)
  [ -z "$leftovers" ] || fail "SIG$signal: left in the folder: $leftovers"
  # What still runs in that namespace, a moment later: bwrap does not wait
  # for the namespace's first process to be gone, which may remain a zombie
  # where the machine's init does not collect it.
  left=
  if [ -n "$namespace" ]; then
    sleep 1
    for entry in /proc/[0-9]*; do
      [ "$(readlink "$entry/ns/pid" 2>/dev/null)" = "$namespace" ] || continue
      [ "$(awk '{ print $3 }' "$entry/stat" 2>/dev/null)" = Z ] || left+=" ${entry#/proc/}"
    done
  else
    fail "SIG$signal: the sandbox was not seen running"
  fi
  [ -z "$left" ] || fail "SIG$signal: processes left of the run:$left: $(ps -o pid=,ppid=,stat=,args= -p "${left# }" 2>&1 | head -c 300)"
done
set +m

# A caller that reads the output to its end is done when the run is: the
# launcher leaves nothing behind that holds it (its deadline's timer was
# such a thing, for the whole of the deadline: here over a minute).
set +e
read_whole=$( (cd "$scratch" && GAUGE_WINE_PREFIX=$prefix "$root/scripts/gauge-host.sh" check --time-limit 60 "$sound" 2>&1 </dev/null;
               echo "exit $?") | timeout 20 cat)
read_status=$?
set -e
[ "$read_status" -eq 0 ] && [[ $read_whole == *": ok"*"exit 0" ]] ||
  fail "the output of a one-module run did not end with the run (status $read_status): ${read_whole:0:300}"

# The launcher's own lines name a path as the program prints one: with its
# controls written out (a name that drives the terminal would otherwise
# reach it in the lines that say an output could not be taken out).
source <(sed -n '/^printable() {/,/^}/p' "$root/scripts/gauge-host.sh")
names=(
  $'out\n.png|out\\n.png'
  $'\x1b[2J.png|\\x1b[2J.png'
  $'tab\there|tab\\there'
  $'c1\xc2\x9b.png|c1\\u009b.png'
  $'caf\xc3\xa9 ok.png|caf\xc3\xa9 ok.png'
)
for row in "${names[@]}"; do
  [ "$(printable "${row%%|*}")" = "${row#*|}" ] || fail "the launcher prints '${row#*|}' as '$(printable "${row%%|*}")'"
done

[ "$failures" -eq 0 ] && echo "launcher: ${#rows[@]} layouts through every writing verb; names as modules; interrupts end the run cleanly"
exit $((failures > 0))
