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

ModuleCheck module_check(const std::string& module, const JobOutcome& outcome);

// "MODULE: fault: ID: text" for each finding (text escaped), or "MODULE: ok".
std::vector<std::string> check_lines(const ModuleCheck& check);

}  // namespace gauge_host::cli
