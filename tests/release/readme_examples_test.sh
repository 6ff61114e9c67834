#!/usr/bin/env bash
# Every gauge-host example of README.md runs as written: the Linux form from
# the project root after `make`, the Windows form in the unpacked release
# folder. Both run in scratch folders that look like those places, so that
# what the examples write stays out of the tree: the scratch root's dist
# holds links to the built files, and the preview example writes a preview
# of its own there, not the one `make` made (which another test remakes at
# the same time).
# Usage: readme_examples_test.sh PROJECT-ROOT WINE-PREFIX RELEASE-DIR SCRATCH
set -euo pipefail
root=$(realpath "$1") prefix=$(realpath -m "$2") release=$(realpath "$3") scratch=$(realpath -m "$4")
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
rm -rf "$scratch" && mkdir -p "$scratch/root" "$scratch/release"
ln -s "$root/scripts" "$scratch/root/scripts"
mkdir "$scratch/root/dist" "$scratch/root/build"
for entry in "$root/dist"/*; do
  [ "${entry##*/}" = preview ] || ln -s "$entry" "$scratch/root/dist/"
done
for entry in "$release"/*; do ln -s "$entry" "$scratch/release/"; done

# The table rows of the gauge host's examples: | what | `linux` | `windows` |
mapfile -t rows < <(grep -E '^\| [^|]+ \| `scripts/gauge-host.sh [^`]*`' "$root/README.md")
[ "${#rows[@]}" -ge 6 ] || { echo "FAIL: found only ${#rows[@]} examples in README.md" >&2; exit 1; }
for row in "${rows[@]}"; do
  linux=$(sed -E 's/^\| [^|]+ \| `([^`]*)`.*/\1/' <<<"$row")
  windows=$(sed -E 's/^.*\| `(tools\\gauge-host\.exe[^`]*)` \|$/\1/' <<<"$row")
  if ! (cd "$scratch/root" && GAUGE_WINE_PREFIX=$prefix bash -c "$linux" >/dev/null 2>"$scratch/err" </dev/null); then
    fail "on Linux, '$linux' failed: $(cat "$scratch/err")"
  fi
  if [[ $windows != tools\\* ]]; then
    fail "no Windows form beside '$linux'"
    continue
  fi
  # The Windows command line, run by the same program in the release folder.
  read -r -a words <<<"${windows//\\//}"
  if ! (cd "$scratch/release" && "$root/scripts/wine-run.sh" "$prefix" "${words[@]}" >/dev/null 2>"$scratch/err" </dev/null); then
    fail "on Windows, '$windows' failed: $(cat "$scratch/err")"
  fi
done
# The CI example's script, as written: it passes on the shipped modules
# (their one known note allowed) and fails on a damaged copy of one.
mapfile -t steps < <(sed -n '/^```yaml$/,/^```$/s/^    - \(scripts\/gauge-host\.sh .*\)$/\1/p' "$root/README.md")
[ "${#steps[@]}" -ge 1 ] || fail "found no gauge-host step in README.md's CI example"
mkdir -p "$scratch/damaged/dist" "$scratch/damaged/build"
ln -s "$root/scripts" "$scratch/damaged/scripts"
for entry in "$root/dist"/*; do
  case ${entry##*/} in preview | kel_dash.gau) ;; *) ln -s "$entry" "$scratch/damaged/dist/" ;; esac
done
head -c 4096 "$root/dist/kel_dash.gau" >"$scratch/damaged/dist/kel_dash.gau"
for step in "${steps[@]}"; do
  if ! (cd "$scratch/root" && GAUGE_WINE_PREFIX=$prefix bash -c "$step" >/dev/null 2>"$scratch/err" </dev/null); then
    fail "README's CI step '$step' failed on the shipped modules: $(cat "$scratch/err")"
  fi
  if (cd "$scratch/damaged" && GAUGE_WINE_PREFIX=$prefix bash -c "$step" >/dev/null 2>"$scratch/err" </dev/null); then
    fail "README's CI step '$step' passed a damaged module"
  fi
done

[ "$failures" -eq 0 ] && echo "README: ${#rows[@]} examples run as written, in both forms; the CI example passes the shipped modules, fails a damaged one"
exit "$failures"
