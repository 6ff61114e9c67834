#!/usr/bin/env bash
# The release archive as a panel builder gets it: packed twice to the same
# bytes, unpacked, and looked through: the modules, the gauge host (which
# runs and knows its version), the browser panel and the preview with every
# file they load, INSTALL.txt with Windows line ends and each module's facts,
# and SHA256SUMS covering every file. Leaves the unpacked release in
# SCRATCH/unpacked for the browser test of its pages.
# Usage: check_release.sh MAKE-DIST-SCRIPT SETTINGS VERSION WINE-RUN PREFIX SCRATCH SOURCE-DIR
set -euo pipefail
make_dist=$1 settings=$2 version=$3 wine_run=$4 prefix=$5 scratch=$6 source_dir=$7
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

rm -rf "$scratch" && mkdir -p "$scratch"
name=kel-panel-$version
for run in 1 2; do
  cmake -DSETTINGS="$settings" -DWORK="$scratch/work$run" -DOUT="$scratch/out$run" -P "$make_dist" >/dev/null
done
zip=$scratch/out1/$name.zip
cmp -s "$zip" "$scratch/out2/$name.zip" || fail "two packings gave different archives"

# Tested and unpacked by the reader a panel builder has (unzip), another
# than the one that packed it.
unzip -tq "$zip" >/dev/null || fail "unzip finds the archive damaged"
mkdir -p "$scratch/unpacked"
(cd "$scratch/unpacked" && unzip -q "$zip")
root=$scratch/unpacked/$name
[ -d "$root" ] || { echo "FAIL: the archive holds no $name folder" >&2; exit 1; }
TZ=UTC cmake -E tar tvf "$zip" | grep -v ' 1 Jan  2000 ' | grep . && fail "entries not dated 1 January 2000 (above)"

# What the Parts give each module: its pixel size, the variables it shows
# and the events it fires.
modules=(
  "kel_jets 100x140 903 66482"
  "kel_mast 100x140 368 66239"
  "kel_screen 100x140 15 65559"
  "kel_running 100x140 619 66379"
  "kel_search 100x140 14 65751"
  "kel_dash 100x140 10 65750"
  "kel_levers 300x300 128,163,559,569 65964,65966,65969,65971,66004,66006,66009,66011"
  "kel_tach_port 68x68 390 -"
  "kel_tach_stbd 68x68 429 -"
  "kel_tank_port 150x150 304 -"
  "kel_tank_stbd 150x150 303 -"
)
note=$(tr -d '\r' <"$root/INSTALL.txt")
# The lines of the note from a module's heading to the next blank line.
block_of() { awk -v m="$1" '$1 == m { on = 1 } on && /^$/ { exit } on' <<<"$note"; }
for row in "${modules[@]}"; do
  read -r module size variables events <<<"$row"
  [ -f "$root/$module.gau" ] || fail "$module.gau is missing"
  block=$(block_of "$module")
  [ -n "$block" ] || { fail "INSTALL.txt says nothing of $module"; continue; }
  grep -q "size: *${size/x/ x } pixels (header width 100 mm)" <<<"$block" || fail "$module: no size ${size}: $block"
  for v in ${variables//,/ }; do
    grep -Eq "^  (variables:)? +$v  [A-Z]" <<<"$block" || fail "$module: variable $v not listed with its meaning"
  done
  if [ "$events" = - ]; then
    grep -q "events: *none" <<<"$block" || fail "$module: an indicator's events are not 'none'"
  else
    for e in ${events//,/ }; do
      grep -Eq "^  (events:)? +$e  [a-z]" <<<"$block" || fail "$module: event $e not listed with its meaning"
    done
  fi
done
shipped=$(cd "$root" && ls ./*.gau | wc -l)
[ "$shipped" -eq ${#modules[@]} ] || fail "the archive holds $shipped modules, not ${#modules[@]}"
grep -q "header also gives a width of 100 mm" <<<"$note" && grep -q "decide how large the gauge appears" <<<"$note" ||
  fail "INSTALL.txt does not say what the header's width in millimetres means"
grep -q "Each gauge is named as" <<<"$note" && grep -q "holds the gauge kel_jets" <<<"$note" ||
  fail "INSTALL.txt does not say that a gauge is named as its file"
grep -q "Windows 10 version 1903" <<<"$note" || fail "INSTALL.txt does not name the Windows version non-ASCII paths need"
# One PowerShell line checks every file of SHA256SUMS, by its listed name.
grep -q "Get-Content SHA256SUMS | Where-Object .*Get-FileHash -Algorithm SHA256 -LiteralPath" <<<"$note" ||
  fail "INSTALL.txt gives no PowerShell line that checks every file of SHA256SUMS"
grep -q "NOT part of" <<<"$note" && grep -q "this project neither makes nor ships it" <<<"$note" ||
  fail "INSTALL.txt does not say that GaugeSound comes from outside the package"

# Nothing in the release names the folder it was built in, in Linux or in
# Wine form: the same commit gives the same archive wherever it is built.
for form in "$source_dir" "Z:$source_dir" "$scratch"; do
  named=$(grep -rlF -- "$form" "$root" || true)
  [ -z "$named" ] || fail "files name the build folder $form: $named"
done

# Texts for Windows readers end every line in CR LF.
for text in INSTALL.txt tools/GAUGE-HOST.txt; do
  [ -s "$root/$text" ] || { fail "$text is missing"; continue; }
  bare=$(grep -c $'[^\r]$\|^$' "$root/$text" || true)
  [ "$bare" -eq 0 ] || fail "$text has $bare line(s) without CR LF"
done
for verb in describe render click check preview bitmaps values; do
  grep -q -- "---- $verb ----" "$root/tools/GAUGE-HOST.txt" || fail "tools/GAUGE-HOST.txt does not explain $verb"
done

# Every file but SHA256SUMS is summed, and every sum holds.
listed=$(cut -c67- "$root/SHA256SUMS" | sort)
present=$(cd "$root" && find . -type f ! -name SHA256SUMS | sed 's|^\./||' | sort)
[ "$listed" = "$present" ] || fail "SHA256SUMS does not list exactly the files: $(diff <(echo "$listed") <(echo "$present") | tr '\n' ' ')"
(cd "$root" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not verify"

# The pages open from disk: every file they load is in the archive.
for page in panel/index.html preview/index.html; do
  [ -f "$root/$page" ] || { fail "$page is missing"; continue; }
  dir=$(dirname "$root/$page")
  for ref in $(grep -o '\(src\|href\)="[^"#:]*"' "$root/$page" | sed 's/^[a-z]*="\(.*\)"$/\1/' | sort -u); do
    [ -f "$dir/$ref" ] || fail "$page loads $ref, which is not in the archive"
  done
done
[ "$(grep -c '<section' "$root/preview/index.html")" -eq ${#modules[@]} ] || fail "the preview does not show every module"
grep -q 'class="error"' "$root/preview/index.html" && fail "the preview lists a module it could not draw"

# The gauge host inside runs as it is, knows its version, and finds no fault
# in any module (notes are fine).
host=$root/tools/gauge-host.exe
said=$("$wine_run" "$prefix" "$host" --version </dev/null) || fail "tools/gauge-host.exe --version failed"
[ "$said" = "gauge-host $version" ] || fail "tools/gauge-host.exe --version said '$said', not 'gauge-host $version'"
checked=$(cd "$root" && "$wine_run" "$prefix" "$host" check ./*.gau </dev/null) || fail "check found faults in the packed modules: $checked"
[ "$(grep -c '^\./kel_[a-z_]*\.gau: ' <<<"$checked")" -ge ${#modules[@]} ] || fail "check did not report every packed module: $checked"

# INSTALL's lines for Wine, as written, in a prefix of their own made by
# them: the modules' lines and not a word of Wine's.
lines=$(grep -E '^  WINEDEBUG=-all w' <<<"$note" | sed 's/^  //')
[ "$(wc -l <<<"$lines")" -eq 2 ] || fail "INSTALL.txt does not give the two lines that run the gauge host under Wine"
fresh=$scratch/fresh-prefix
quiet=$(cd "$root" && env -u TMPDIR WINEPREFIX="$fresh" bash -c "$lines" 2>"$scratch/wine-said" </dev/null) ||
  fail "INSTALL.txt's Wine lines failed: $(head -c 400 "$scratch/wine-said")"
# Standard error holds check's closing tally and nothing of Wine's.
grep -q '^gauge-host check: [0-9]* modules in ' "$scratch/wine-said" || fail "INSTALL.txt's check printed no closing tally"
! grep -qv '^gauge-host check: [0-9]* modules in ' "$scratch/wine-said" ||
  fail "INSTALL.txt's Wine lines printed Wine's own messages: $(head -c 400 "$scratch/wine-said")"
[ "$(grep -c '^kel_[a-z_]*\.gau: ' <<<"$quiet")" -ge ${#modules[@]} ] || fail "INSTALL.txt's Wine line did not check every module: $quiet"
WINEPREFIX=$fresh wineserver -k 2>/dev/null || true

# INSTALL's strict check, as written: the shipped note allowed, no fault.
strict=$(grep -E '^  tools\\gauge-host\.exe check --strict ' <<<"$note" | sed 's/^  //')
[ -n "$strict" ] || fail "INSTALL.txt gives no strict check with the shipped note allowed"
read -r -a words <<<"${strict//\\//}"
(cd "$root" && "$wine_run" "$prefix" "${words[@]}" >"$scratch/strict.out" 2>&1 </dev/null) ||
  fail "INSTALL.txt's '$strict' failed: $(head -c 400 "$scratch/strict.out")"
grep -q '^kel_jets\.gau: allowed note: click-area-past-edge: ' "$scratch/strict.out" ||
  fail "INSTALL.txt's strict check did not mark kel_jets.gau's note allowed: $(head -c 400 "$scratch/strict.out")"

[ "$failures" -eq 0 ] && echo "release: $name.zip holds what a panel builder needs, the same bytes each time"
exit "$failures"
