// What `check` found in one module, as data: the supervisor makes it from
// the findings a worker sent and how the module's code ended, and prints
// it (or, later, writes it as another format) from here.
#pragma once

#include <string>
#include <vector>

#include "host/cli/allowed_findings.h"
#include "host/isolation/supervisor.h"
#include "host/check/finding.h"

namespace gauge_host::cli {

struct CheckFinding {
  std::string id;     // "click-area-empty", "crash-in-click-area"
  Level level = Level::fault;
  std::string stage;  // the stage a module's code did not come back from ("click-area"); empty for the others
  std::string text;   // as made: the module's own words in it not yet escaped
  bool allowed = false;  // --allow names it for this module: shown, marked, not counted
  bool fails = false;    // it fails the run: a fault, or a note under --strict, not allowed
  bool closing = false;  // the host's own word on how the module's run ended: never left out of a report
};

enum class Verdict { ok, notes, faults };

struct ModuleCheck {
  std::string module;  // the path as given
  Verdict verdict = Verdict::ok;  // by the findings not allowed
  std::vector<CheckFinding> findings;
  int exit_code = 0;
  // The exit code of how the module's code ended when it did not come back
  // (crashed, hung, ended the process, used too much memory, its worker's
  // answer unusable); 0 when it came back.
  int stop_code = 0;
  double seconds = 0;  // its worker's run, as the supervisor measured it
};

// The module's check: the findings of its file (the supervisor's own), then
// what running its code showed (`outcome`; none when the file kept it from
// loading), judged, then bounded as check_bounds.h says.
// How a run judges findings: the ones it allows, and whether notes fail it.
struct Judging {
  Allowances allowances;
  bool strict = false;
};

ModuleCheck module_check(const std::string& module, const std::vector<Finding>& file, const JobOutcome* outcome,
                         const Judging& judging = {});

// What the run makes of the module's findings: which are allowed, which
// fail the run (every fault not allowed, and with `strict` every note not
// allowed), the verdict by those not allowed and the exit code.
void judge(ModuleCheck& check, const Judging& judging);

// "MODULE: fault: ID: text" for each finding (allowed ones as "MODULE:
// allowed note: ..."), or "MODULE: ok"; the module's path and the text
// escaped, so that each stays one line. With `quiet` only the findings that
// fail the run.
std::vector<std::string> check_lines(const ModuleCheck& check, bool quiet = false);

}  // namespace gauge_host::cli
