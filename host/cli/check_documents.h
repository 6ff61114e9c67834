// check's reports for CI systems, made from the typed results of the run
// (never from lines a worker wrote): one JSON document for tools, and a
// JUnit XML file for the test views of CI servers. A module's own text in
// them stays data: escaped as the format escapes, and in XML with every
// character XML 1.0 cannot hold written visibly (\x1b) instead.
#pragma once

#include <string>
#include <vector>

#include "host/cli/check_report.h"
#include "host/cli/verb_options.h"
#include "host/cli/check_run.h"

namespace gauge_host::cli {

// What an exit code of the gauge host means, in a few words.
const char* exit_code_meaning(int code);

// {"tool", "version", "modules": [{"path", "verdict", "exit_code", "seconds",
// "findings": [{"id", "level", "stage", "allowed", "text"}]}], "totals":
// {"modules", "ok", "notes", "faults", "crashed_or_hung", "allowed",
// "seconds"}, "exit_code", "exit_meaning"}; stage is null where a finding
// has none. With `stress`, first "stress": {"seed", "lives", "replay",
// "seconds"} (null where not given). Indented, one line at the end.
std::string check_json(const std::vector<ModuleCheck>& checks, const CheckRun& run,
                       const StressOptions* stress = nullptr, std::uint32_t seed = 0);

// One suite, one test case per module (named by its path, with its time).
// A case holds at most one result, as the strictest JUnit schemas want:
// an <error> when the module's code did not come back or the module was
// not checked, else a <failure> when a finding fails the run; its type and
// message are those of the finding that decides it (the module's end, else
// the first), its text every finding that fails the run, one a line. The
// other findings (notes, and those allowed) are the case's system-out. The
// tool, its version and the run's exit code are the suite's properties.
std::string check_junit(const std::vector<ModuleCheck>& checks, const CheckRun& run);

// `text` as XML 1.0 can hold it, markup escaped (for content and quoted
// attributes): controls and other characters XML forbids written as
// printable() writes them.
std::string xml_data(const std::string& text);

}  // namespace gauge_host::cli
