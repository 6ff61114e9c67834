#!/usr/bin/env bash
# scripts/wine-run.sh against stand-ins for Wine's programs: a prefix counts as
# made only when making it worked, a half-made one is made again from
# nothing, and WINEDEBUG is the caller's when set.
# Usage: wine_run_test.sh WINE-RUN SCRATCH-DIR
set -euo pipefail
wine_run=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch/bin"
prefix=$scratch/prefix

# wineboot fails while $scratch/boot-fails exists, and leaves a file behind
# either way, as a real half-made prefix would; wine reports what it was run
# with; wineserver does nothing.
cat > "$scratch/bin/wineboot" <<'STANDIN'
#!/usr/bin/env bash
[ "${1-}" = "-i" ] || exit 0
echo "$WINEPREFIX" >> "$STANDIN_LOG.boots"
touch "$WINEPREFIX/system.reg"
[ ! -e "$STANDIN_LOG.boot-fails" ]
STANDIN
cat > "$scratch/bin/wine" <<'STANDIN'
#!/usr/bin/env bash
[ "${1-}" = "wineboot" ] && exit 0
echo "WINEDEBUG=${WINEDEBUG-(unset)} $*"
STANDIN
printf '#!/bin/sh\nexit 0\n' > "$scratch/bin/wineserver"
chmod +x "$scratch/bin/"*
export PATH=$scratch/bin:$PATH STANDIN_LOG=$scratch/log

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
boots() { [ -f "$STANDIN_LOG.boots" ] && wc -l < "$STANDIN_LOG.boots" || echo 0; }

# Making the prefix fails: the run fails, saying so, and nothing counts as made.
touch "$STANDIN_LOG.boot-fails"
if out=$("$wine_run" "$prefix" program.exe 2>&1); then fail "a run on a prefix that could not be made succeeded"; fi
grep -q "could not make the Wine prefix" <<<"$out" || fail "no message about the prefix: $out"
[ ! -e "$prefix/.ready" ] || fail "a failed prefix is marked ready"
[ "$(boots)" -eq 1 ] || fail "expected one attempt to make the prefix, saw $(boots)"

# The next run makes it again, from nothing, and runs the program.
rm "$STANDIN_LOG.boot-fails"
echo leftover > "$prefix/leftover"
out=$(env -u WINEDEBUG "$wine_run" "$prefix" program.exe a b 2>"$scratch/said") || fail "second run failed: $out"
[ "$(grep -c "^wine-run: preparing Wine in $prefix" "$scratch/said")" -eq 1 ] ||
  fail "making the prefix was not said in one line: $(cat "$scratch/said")"
[ "$(boots)" -eq 2 ] || fail "the failed prefix was not made again"
[ -e "$prefix/.ready" ] || fail "a prefix made is not marked ready"
[ ! -e "$prefix/leftover" ] || fail "what the failed attempt left was kept"
[ "$out" = "WINEDEBUG=-all program.exe a b" ] || fail "unexpected run: $out"

# A made prefix is not made again; WINEDEBUG is the caller's when set, even empty.
out=$(WINEDEBUG=+loaddll "$wine_run" "$prefix" program.exe) || fail "third run failed"
[ "$out" = "WINEDEBUG=+loaddll program.exe" ] || fail "the caller's WINEDEBUG was not kept: $out"
out=$(WINEDEBUG= "$wine_run" "$prefix" program.exe) || fail "fourth run failed"
[ "$out" = "WINEDEBUG= program.exe" ] || fail "an empty WINEDEBUG was not kept: $out"
[ "$(boots)" -eq 2 ] || fail "a ready prefix was made again"
out=$("$wine_run" "$prefix" program.exe 2>&1) || fail "fifth run failed"
[ "$out" = "WINEDEBUG=-all program.exe" ] || fail "a ready prefix was announced again: $out"

# --prepare makes a prefix and runs nothing; --prepared runs in one made before.
out=$("$wine_run" --prepare "$scratch/other" 2>"$scratch/said") || fail "--prepare failed"
[ -z "$out" ] && [ -e "$scratch/other/.ready" ] && [ "$(boots)" -eq 3 ] || fail "--prepare did not make the prefix alone: $out"
grep -q "^wine-run: preparing Wine" "$scratch/said" || fail "--prepare did not say it was preparing Wine"
out=$("$wine_run" --prepare "$scratch/other" 2>&1) && [ -z "$out" ] || fail "--prepare of a ready prefix said: $out"
out=$("$wine_run" --prepared "$scratch/other" program.exe x 2>&1) || fail "--prepared failed"
[ "$out" = "WINEDEBUG=-all program.exe x" ] && [ "$(boots)" -eq 3 ] || fail "--prepared did not just run: $out"

[ $failures -eq 0 ] && echo "wine-run: all cases passed"
exit $((failures > 0))
