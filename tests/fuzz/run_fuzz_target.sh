#!/usr/bin/env bash
# Runs fuzz targets of the native fuzz build.
#   run_fuzz_target.sh short FUZZ_BUILD TARGET   a fixed number of runs from the
#                                                seeds (FUZZ_RUNS, 2000): make test
#   run_fuzz_target.sh long FUZZ_BUILD [TARGET]  FUZZ_SECONDS (60) each, every
#                                                target unless one is named: make fuzz
# Every target also runs the reproducers of earlier findings in
# tests/fuzz/findings/TARGET/. A finding fails the run and is left in
# FUZZ_BUILD/findings/TARGET/ (long) or FUZZ_BUILD/work/TARGET/ (short).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
mode=${1:?short or long}
build=$(cd "${2:?the fuzz build folder}" && pwd)
targets=(bitmap_decoder module_reader gauge_drawing verb_options event_table life_text answer_reader worker_records)
[ $# -ge 3 ] && targets=("$3")

failed=()
for target in "${targets[@]}"; do
  binary=$build/fuzz_$target
  inputs=("$build/seeds/$target")
  [ -d "$here/findings/$target" ] && inputs+=("$here/findings/$target")
  if [ "$mode" = short ]; then
    corpus=$build/work/$target
    rm -rf "$corpus"
    artifacts=$corpus/
    options=(-runs="${FUZZ_RUNS:-2000}" -seed=1)
  else
    corpus=$build/corpus/$target  # kept: each run goes on where the last stopped
    artifacts=$build/findings/$target/
    options=(-max_total_time="${FUZZ_SECONDS:-60}")
  fi
  mkdir -p "$corpus" "$artifacts"
  echo "fuzz $target: ${options[*]}"
  # An input that takes seconds is a finding too: the host's work is bounded.
  if ! "$binary" "${options[@]}" -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$artifacts" \
      -print_final_stats=1 "$corpus" "${inputs[@]}"; then
    failed+=("$target")
    echo "fuzz $target: FINDING; reproducer(s):" >&2
    find "$artifacts" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
      -o -name 'oom-*' -o -name 'slow-unit-*' \) -newer "$binary" -printf '  %p\n' >&2 || true
    echo "  rerun one with: $binary REPRODUCER; once fixed, keep it in tests/fuzz/findings/$target/" >&2
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: findings in ${failed[*]}" >&2
  exit 1
fi
