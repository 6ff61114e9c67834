#!/usr/bin/env bash
# check's JUnit file as CI servers take it in, read by Debian's junitparser
# (the system's Python, which python3-junitparser is installed for): read
# whole, a crash and a refused module as errors, faults as failures, notes
# as system-out, every time filled in (the suite's timestamp the caller's
# local time, not the zone Wine runs the program in), the tool and its
# version; two runs'
# reports merged into two suites, not one, by its merger and by npm's
# junit-report-merger (installed from MERGER-DIR's lock file on first use).
# Usage: junit_consumers_test.sh WINE-RUN PREFIX GAUGE-HOST-EXE VERSION SCRATCH SOUND BROKEN CRASH NOTED MERGER-DIR
# (NOTED: a module with notes only, whose name sorts after SOUND's)
set -euo pipefail
wine_run=$1 prefix=$2 exe=$3 version=$4 scratch=$5 sound=$6 broken=$7 crash=$8 noted=$9 merger=${10}
python=/usr/bin/python3
rm -rf "$scratch" && mkdir -p "$scratch/uploads" "$scratch/shipped"
# The sound and the noted module keep their own names, which their gauges
# must match; the others are named to come first in the folder's order.
cp "$sound" "$scratch/uploads/${sound##*/}"
cp "$broken" "$scratch/uploads/b_broken.gau"
cp "$crash" "$scratch/uploads/c_crash.gau"
: >"$scratch/uploads/d_empty.gau"
cp "$noted" "$scratch/uploads/${noted##*/}"
cp "$sound" "$scratch/shipped/${sound##*/}"
cd "$scratch"
set +e
# A zone far from UTC and from the program's own under Wine.
began=$(date +%s)
TZ='<-07>7' "$wine_run" "$prefix" "$exe" check uploads --junit uploads.xml --junit-suite "nightly uploads" >/dev/null 2>&1
uploads_code=$?
ended=$(date +%s)
"$wine_run" "$prefix" "$exe" check shipped --junit shipped.xml >/dev/null 2>&1
shipped_code=$?
set -e
[ "$uploads_code" -eq 3 ] || { echo "FAIL: check of the uploads exited $uploads_code, not 3" >&2; exit 1; }
[ "$shipped_code" -eq 0 ] || { echo "FAIL: check of the shipped module exited $shipped_code, not 0" >&2; exit 1; }

SOUND=${sound##*/} NOTED=${noted##*/} VERSION=$version BEGAN=$began ENDED=$ended "$python" - <<'EOF'
import os, re, sys
from datetime import datetime, timedelta, timezone
from junitparser import JUnitXml, Error, Failure

failures = []
def expect(what, got, wanted):
    if got != wanted:
        failures.append(f"{what}: {got!r}, not {wanted!r}")

report = JUnitXml.fromfile("uploads.xml")
suites = list(report)
expect("suites", len(suites), 1)
suite = suites[0]
expect("suite name", suite.name, "nightly uploads")
expect("tests", suite.tests, 5)
expect("errors", suite.errors, 2)
expect("failures", suite.failures, 1)
expect("timestamp form", bool(re.fullmatch(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d", suite.timestamp or "")), True)
if re.fullmatch(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d", suite.timestamp or ""):
    stamped = datetime.fromisoformat(suite.timestamp).replace(tzinfo=timezone(timedelta(hours=-7))).timestamp()
    expect("timestamp within the run, in the caller's zone",
           int(os.environ["BEGAN"]) - 1 <= stamped <= int(os.environ["ENDED"]) + 1, True)
expect("hostname given", bool(suite.hostname), True)
expect("suite time above 0", suite.time > 0, True)
properties = {p.name: p.value for p in suite.properties()}
expect("tool", properties.get("tool"), "gauge-host")
expect("version", properties.get("version"), os.environ["VERSION"])
expect("exit code", properties.get("exit_code"), "3")
cases = list(suite)
expect("case names", [c.name for c in cases],
       [f"uploads/{n}" for n in ("b_broken.gau", "c_crash.gau", "d_empty.gau", os.environ["SOUND"], os.environ["NOTED"])])
kinds = [[type(r).__name__ for r in c.result] for c in cases]
expect("results", kinds, [["Failure"], ["Error"], ["Error"], [], []])
# Every case timed; those whose code ran (all but the empty file, refused
# from its bytes alone) for more than the millisecond the report counts in.
for i, c in enumerate(cases):
    expect(f"{c.name} has a time", c._elem.get("time") is not None, True)
    if i != 2:
        expect(f"{c.name} time above 0", c.time is not None and c.time > 0, True)
expect("crash type", cases[1].result[0].type, "crash-in-entry-routine")
expect("empty file type", cases[2].result[0].type, "module-refused")
faults = cases[0].result[0].text.splitlines()
expect("every fault a line", len(faults) > 1 and all(l.startswith("fault: ") for l in faults), True)
expect("failure named by its first fault", faults[0].startswith("fault: " + cases[0].result[0].type + ": "), True)
expect("notes as system-out", (cases[4].system_out or "").startswith("note: click-area-past-edge: "), True)

if failures:
    print("FAIL: junitparser read uploads.xml otherwise:\n  " + "\n  ".join(failures), file=sys.stderr)
    sys.exit(1)
EOF

# Both mergers keep two runs apart, counting both, each case's result and
# time kept; junitparser's verifier fails the report with errors and passes
# the sound one.
"$python" -m junitparser merge uploads.xml shipped.xml merged.xml
[ -f "$merger/node_modules/junit-report-merger/package.json" ] ||
  (cd "$merger" && npm ci --no-audit --no-fund --loglevel=error)
node "$merger/node_modules/junit-report-merger/cli.js" merged-npm.xml uploads.xml shipped.xml >/dev/null
for merged in merged.xml merged-npm.xml; do
  MERGED=$merged "$python" - <<'EOF'
import os, sys
from junitparser import JUnitXml
merged = JUnitXml.fromfile(os.environ["MERGED"])
suites = sorted(merged, key=lambda s: s.name)
names = [s.name for s in suites]
totals = tuple(sum(getattr(s, a) for s in suites) for a in ("tests", "errors", "failures"))
kinds = sorted(type(r).__name__ for s in suites for c in s for r in c.result)
untimed = [c.name for s in suites for c in s if c._elem.get("time") is None]
if names != ["nightly uploads", "shipped"] or totals != (6, 2, 1) or kinds != ["Error", "Error", "Failure"] or untimed:
    print(f"FAIL: {os.environ['MERGED']} holds suites {names}, tests, errors, failures {totals}, results {kinds}, "
          f"cases without a time {untimed}", file=sys.stderr)
    sys.exit(1)
EOF
done
if "$python" -m junitparser verify uploads.xml; then
  echo "FAIL: junitparser verify passed a report with a crash" >&2
  exit 1
fi
"$python" -m junitparser verify shipped.xml || { echo "FAIL: junitparser verify failed the sound report" >&2; exit 1; }
echo "junitparser and junit-report-merger: read whole, errors and failures apart, times filled in, two runs merged as two suites"
