#!/usr/bin/env bash
# Runs the browser tests natively with Node's test runner, first installing
# playwright-core from the lock file when it is not there yet.
# Usage: run_tests.sh [TEST-FILE...]   (default: the panel, generator and verb tests)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
[ -f node_modules/playwright-core/package.json ] || npm ci --no-audit --no-fund --loglevel=error
[ $# -gt 0 ] || set -- panel.test.mjs generator.test.mjs verbs.test.mjs
exec node --test "$@"
