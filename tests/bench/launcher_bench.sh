#!/usr/bin/env bash
# make bench: what the launcher's sandbox costs a run, and how soon the first
# module's line comes with many modules. Runs scripts/gauge-host.sh as a user
# does, with the sandbox and without (--no-sandbox), alternating, and prints
# medians beside the load average. A report, not a test.
# Usage: launcher_bench.sh PROJECT-ROOT SCRATCH-FOLDER
set -euo pipefail
root=$(cd "$1" && pwd -P) scratch=$2
launcher=$root/scripts/gauge-host.sh
runs=5 copies=100

load() { cut -d' ' -f1 /proc/loadavg; }
now() { printf '%s' "${EPOCHREALTIME/./}"; }  # microseconds
seconds() { awk -v d="$1" 'BEGIN { printf "%.3f", d / 1e6 }'; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# "FIRST END": seconds to the first line on standard output and to the
# launcher's own end (not its output's: a helper may hold that a moment).
timed() {
  local start end first=$scratch/first
  rm -f -- "$first"
  start=$(now)
  if ! "$@" 2>/dev/null > >(IFS= read -r _ && now >"$first"; cat >/dev/null); then
    echo "launcher bench: $* failed" >&2
    exit 1
  fi
  end=$(now)
  for ((w = 0; w < 100; w++)); do [ -s "$first" ] && break; sleep 0.01; done
  [ -s "$first" ] || { echo "launcher bench: $* printed nothing" >&2; exit 1; }
  echo "$(seconds $(($(cat -- "$first") - start))) $(seconds $((end - start)))"
}

# Seconds to the first line on standard output; the run is then ended
# (SIGTERM, which the launcher passes on), as the rest is the check's own.
first_line() {
  local start first=$scratch/first pid
  rm -f -- "$first"
  start=$(now)
  "$@" 2>/dev/null > >(IFS= read -r _ && now >"$first"; cat >/dev/null) &
  pid=$!
  while [ ! -s "$first" ] && kill -0 "$pid" 2>/dev/null; do sleep 0.01; done
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" || true
  [ -s "$first" ] || { echo "launcher bench: $* printed nothing" >&2; exit 1; }
  seconds $(($(cat -- "$first") - start))
}

# Copies of the shipped modules in folders of their own (each keeps its
# name), named relative to the scratch folder: 1,100 absolute paths would
# pass the 32 KiB a Windows command line holds.
rm -rf -- "$scratch"
mkdir -p -- "$scratch"
for ((i = 0; i < copies; i++)); do
  mkdir "$scratch/$((100 + i))"
  cp -- "$root"/dist/kel_*.gau "$scratch/$((100 + i))/"
done
cd -- "$scratch"
many=([0-9]*/kel_*.gau)
shipped=("$root"/dist/kel_*.gau)

"$launcher" --version >/dev/null # the prefix made, the caches warm
printf '\nThe launcher (scripts/gauge-host.sh) with its sandbox and without (--no-sandbox): seconds,\n'
printf 'medians of %d alternating runs; load average %s before.\n\n' "$runs" "$(load)"
printf '%-46s %9s %9s\n' "" "sandbox" "none"
row() { # WHAT MEASURE ARGS...
  local what=$1 measure=$2 a=() b=() r
  shift 2
  for ((i = 0; i < runs; i++)); do
    a+=("$($measure "$launcher" "$@")")
    b+=("$($measure "$launcher" --no-sandbox "$@")")
  done
  printf '%-46s %9s %9s\n' "$what" "$(median "${a[@]}")" "$(median "${b[@]}")"
}
whole() { local r; r=$(timed "$@"); echo "${r#* }"; }
plan=()
for ((i = 0; i < runs; i++)); do
  start=$(now)
  "$root/scripts/wine-run.sh" "$root/build/wine-prefix" "$root/dist/tools/gauge-host.exe" --plan check -- "${many[@]}" \
    >/dev/null
  plan+=("$(seconds $(($(now) - start)))")
done
printf '%-46s %9s\n' "the plan of ${#many[@]} modules (part of each run)" "$(median "${plan[@]}")"
row "--version" whole --version
row "check of the ${#shipped[@]} shipped modules" whole check -- "${shipped[@]}"
row "check of ${#many[@]} modules: the first line" first_line check -- "${many[@]}"
printf '%-46s\n' "  (target: within 1 s with the sandbox)"
printf 'load average %s after.\n' "$(load)"
cd / && rm -rf -- "$scratch"
