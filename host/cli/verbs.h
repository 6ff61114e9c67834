// The gauge host's verbs, each one record of the verb table: its name, the
// line --help gives it, its own help, the options it takes and what it does
// in the supervisor (the request parsed from the command line, the jobs
// run, every line, document and file made from their results). A verb's
// work on one module, where the module's code runs, is the jobs layer's
// (jobs/verb_work.h), picked by the request record the verb sends.
#pragma once

#include <string>
#include <vector>

#include "host/cli/verb_options.h"

namespace gauge_host::cli {

// A verb's --help: its own words, the lines of the options it takes (the
// option table's), the finding ids where it lists them, those of loading
// modules, then the exit codes.
struct Verb {
  const char* name;
  const char* summary;
  const char* help;  // its own words
  AcceptedOptions accepted;
  int (*run)(const VerbOptions& options);
  bool lists_finding_ids = false;  // its help names every finding id after its options
};

extern const Verb describe_verb, render_verb, click_verb, check_verb, preview_verb, bitmaps_verb, values_verb,
    interface_verb;

// Every verb, in the order --help lists them.
const std::vector<const Verb*>& verbs();

// Runs the verb named `name` with the arguments after it: --help, usage
// errors and the verb itself. Returns the exit code.
int run_verb(const Verb& verb, const Arguments& arguments);

}  // namespace gauge_host::cli
