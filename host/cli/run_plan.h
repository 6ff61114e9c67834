// What one run of the program will read and write, said before it runs, for
// a launcher that builds a sandbox around the run (scripts/gauge-host.sh) and
// must know no verb or option of its own. Made from the same option table
// and the same pattern expansion as the run itself, and runs none of a
// module's code.
//
// The plan is a list of records, each "KIND VALUE" ended by a NUL byte (a
// name may hold any other byte):
//   usage LINE          the command line is refused with LINE (exit 2);
//                       nothing else follows
//   argument TEXT       the command line to run instead, one argument each
//                       (after the program's name): the same options, then
//                       "--" and the positional arguments with every
//                       pattern already expanded, so that no name a pattern
//                       matched is read as an option or a pattern again
//   module PATH         a module the run reads, followed by
//   printed TEXT        the name the run prints it by
//   folder PATH         a folder of modules the run lists (its modules
//                       follow as module records)
//   input PATH          another file the run reads (an allow file)
//   file PATH           a file the run writes ("-": standard output)
//   output-folder PATH  a folder the run writes files into
//   time-limit SECONDS  each module's time limit
//   stress-time SECONDS check's stress lives of each module may take this
//                       long, and their shrinking as long again
//   in-process          the modules run one after another in the program
// A command line that is no verb's (none, --help, --version, an unknown
// verb) and a verb's --help read and write nothing: their plan is the
// command line itself.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/cli/verb_options.h"

namespace gauge_host::cli {

struct VerbGrammar {
  const char* name;
  AcceptedOptions accepted;
};

// `arguments`: VERB ARGS... as given. `folder_modules` lists a folder's
// modules as the verb that reads the folder does (throwing when it cannot).
std::string run_plan(const Arguments& arguments, const std::vector<VerbGrammar>& verbs,
                     const std::function<std::vector<std::string>(const std::string&)>& folder_modules);

}  // namespace gauge_host::cli
