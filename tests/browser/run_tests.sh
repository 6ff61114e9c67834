#!/usr/bin/env bash
# Runs the browser tests natively with Node's test runner, first installing
# playwright-core from the lock file when it is not there yet.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
[ -f node_modules/playwright-core/package.json ] || npm ci --no-audit --no-fund --loglevel=error
exec node --test panel.test.mjs generator.test.mjs verbs.test.mjs
