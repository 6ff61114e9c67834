// What `check` found in one module, as data: the supervisor makes it from
// the findings a worker sent and how the module's code ended, and prints
// it (or, later, writes it as another format) from here.
#pragma once

#include <string>
#include <vector>

#include "host/isolation/supervisor.h"
#include "host/reports/finding.h"

namespace gauge_host::cli {

struct CheckFinding {
  std::string id;     // "click-area-empty", "crash-in-click-area"
  Level level = Level::fault;
  std::string stage;  // the stage a module's code did not come back from ("click-area"); empty for the others
  std::string text;   // as made: the module's own words in it not yet escaped
};

enum class Verdict { ok, notes, faults };

struct ModuleCheck {
  std::string module;  // the path as given
  Verdict verdict = Verdict::ok;
  std::vector<CheckFinding> findings;
  int exit_code = 0;
};

// The module's check: the findings of its file (the supervisor's own), then
// what running its code showed (`outcome`; none when the file kept it from
// loading), bounded as check_bounds.h says.
ModuleCheck module_check(const std::string& module, const std::vector<Finding>& file, const JobOutcome* outcome);

// "MODULE: fault: ID: text" for each finding, or "MODULE: ok"; the module's
// path and the text escaped, so that each stays one line.
std::vector<std::string> check_lines(const ModuleCheck& check);

}  // namespace gauge_host::cli
