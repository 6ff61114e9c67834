// The gauge host's verbs, each one record of the verb table: its name, the
// line --help gives it, its own help, the options it takes, what it does
// in the supervisor (the request parsed from the command line, the jobs
// run, every line, document and file made from their results) and, for a
// verb that loads modules, its work on one module where the module's code
// may run (a worker, or this process with --in-process). Request and
// result are records of their own beside the verb (see codec.h); the work
// sends its result as data, never as text to pass on.
#pragma once

#include <string>
#include <vector>

#include "host/cli/verb_options.h"
#include "host/isolation/answer.h"
#include "host/isolation/job.h"

namespace gauge_host::cli {

struct Verb {
  const char* name;
  const char* summary;
  const std::string& (*help)();  // the verb's own; the options every verb shares follow it
  AcceptedOptions accepted;
  int (*run)(const VerbOptions& options);
  void (*work)(const Job& job, AnswerSink& answer);  // null for a verb that loads no module
};

extern const Verb describe_verb, render_verb, click_verb, check_verb, preview_verb, bitmaps_verb, values_verb,
    interface_verb;

// Every verb, in the order --help lists them.
const std::vector<const Verb*>& verbs();

// Runs the verb named `name` with the arguments after it: --help, usage
// errors and the verb itself. Returns the exit code.
int run_verb(const Verb& verb, const Arguments& arguments);

// Runs one job's work into `answer` (the verb's, by the job's name; an
// unknown verb is an error answer). An EntryRoutineException passes to the caller.
void work(const Job& job, AnswerSink& answer);

}  // namespace gauge_host::cli
