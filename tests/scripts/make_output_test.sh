#!/usr/bin/env bash
# `make` on a terminal prints plain lines: no cursor or erase codes, neither
# Wine's around the preview nor Ninja's status line, so that a terminal, a
# log and a log of a terminal read alike. Runs `make` on the built tree
# with the preview taken away, so that it has that left to do.
# Usage: make_output_test.sh PROJECT-ROOT SCRATCH
set -euo pipefail
root=$1 scratch=$2
rm -rf "$scratch" && mkdir -p "$scratch"
log=$scratch/make.log
rm -f "$root/dist/preview/index.html"
if ! script -q -e -c "$(printf 'make -C %q' "$root")" "$log" >/dev/null 2>&1; then
  echo "FAIL: make on a terminal failed:" >&2
  cat "$log" >&2
  exit 1
fi
grep -q "^preview: .* -> dist/preview/index.html" <(tr -d '\r' <"$log") || { echo "FAIL: no preview line" >&2; cat "$log" >&2; exit 1; }
if grep -q $'\e' "$log"; then
  echo "FAIL: terminal control codes in make's output: $(grep -o $'\e[^a-zA-Z]*[a-zA-Z]' "$log" | sort -u | tr '\n' ' ')" >&2
  exit 1
fi
echo "make: plain lines on a terminal"
