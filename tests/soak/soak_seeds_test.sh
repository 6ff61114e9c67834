#!/usr/bin/env bash
# `make soak` takes fresh seeds on every run unless given, says which on the
# console with the command that repeats the run, and the soak programs refuse
# a seed that is no number instead of running some other schedule.
# Usage: soak_seeds_test.sh PROJECT-ROOT WINE-RUN PREFIX PANEL-LOAD-TESTS-EXE
set -euo pipefail
root=$1 wine_run=$2 prefix=$3 load_tests=$4
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# What `make soak` would print at the start, without running it.
start_line() { env "$@" make -s -n -C "$root" soak | grep '^echo "soak: seeds' | head -1; }
seed_of() { sed -n "s/.*$1=\([0-9]*\).*/\1/p" <<<"$2" | head -1; }

first=$(start_line)
second=$(start_line)
for line in "$first" "$second"; do
  [[ $line =~ soak:\ seeds\ PANEL_SOAK_SEED=[0-9]+\ PANEL_MUTATION_SEED=[0-9]+\ PANEL_STRESS_SEED=[0-9]+\;\ repeat\ this\ run\ with:\ make\ soak\ PANEL_SOAK_SEED=[0-9]+\ PANEL_MUTATION_SEED=[0-9]+\ PANEL_STRESS_SEED=[0-9]+ ]] ||
    fail "start line not as expected: $line"
done
[ "$(seed_of PANEL_SOAK_SEED "$first")" != "$(seed_of PANEL_SOAK_SEED "$second")" ] ||
  fail "two runs took the same soak seed: $first"
[ "$(seed_of PANEL_MUTATION_SEED "$first")" != "$(seed_of PANEL_MUTATION_SEED "$second")" ] ||
  fail "two runs took the same mutation seed: $first"
[ "$(seed_of PANEL_STRESS_SEED "$first")" != "$(seed_of PANEL_STRESS_SEED "$second")" ] ||
  fail "two runs took the same stress seed: $first"

given=$(start_line PANEL_SOAK_SEED=77 PANEL_MUTATION_SEED=4000000000 PANEL_STRESS_SEED=5)
[[ $given == *"seeds PANEL_SOAK_SEED=77 PANEL_MUTATION_SEED=4000000000 PANEL_STRESS_SEED=5; repeat this run with: make soak PANEL_SOAK_SEED=77 PANEL_MUTATION_SEED=4000000000 PANEL_STRESS_SEED=5"* ]] ||
  fail "given seeds not used and repeated: $given"
failure_line=$(make -s -n -C "$root" soak PANEL_SOAK_SEED=77 | grep 'soak: FAILED' || true)
[[ $failure_line == *"FAILED with seeds PANEL_SOAK_SEED=77 "*"repeat this run with: make soak PANEL_SOAK_SEED=77 "* ]] ||
  fail "no failure line naming the seeds and the repeat command: $failure_line"

set +e
refused=$(PANEL_SOAK_SEED=12abc "$wine_run" "$prefix" "$load_tests" --gtest_list_tests 2>&1 </dev/null)
status=$?
set -e
[ "$status" -eq 2 ] || fail "a seed of 12abc was not refused (exit $status)"
[[ $refused == *"PANEL_SOAK_SEED='12abc' is not a whole number"* ]] || fail "refusal does not name the seed: $refused"

[ "$failures" -eq 0 ] && echo "soak seeds: fresh each run, given ones kept and repeated, bad ones refused"
exit "$failures"
