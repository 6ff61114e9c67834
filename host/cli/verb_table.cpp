#include "host/cli/verbs.h"

#include <cstdio>

#include "host/base/exit_codes.h"
#include "host/base/printable_text.h"
#include "host/cli/finding_list.h"

namespace gauge_host::cli {
namespace {

constexpr const char* isolation_help =
    "Each module's code runs in a process of its own; this one only supervises\n"
    "and writes every output.\n";

constexpr const char* exit_codes_help =
    "Exit codes, the same for every verb (the highest that applies when there\n"
    "are several modules): 0 sound, 1 a fault found or a module refused or an\n"
    "output not written, 2 bad command line, 3 a module's code crashed,\n"
    "overflowed its stack or ended the process, 4 a module did not answer\n"
    "within the time limit.\n";

void print_help(const Verb& verb) {
  std::fputs(verb.help, stdout);
  std::fputs(options_help(verb.accepted, false).c_str(), stdout);
  if (verb.lists_finding_ids) std::printf("Finding ids:\n%s", finding_help_rows().c_str());
  if (verb.accepted.modules) {
    std::fputs(options_help(verb.accepted, true).c_str(), stdout);
    std::fputs(isolation_help, stdout);
  }
  std::fputs(exit_codes_help, stdout);
}

}  // namespace

const std::vector<const Verb*>& verbs() {
  static const std::vector<const Verb*> table = {&describe_verb, &render_verb, &click_verb,  &check_verb,
                                                 &preview_verb,  &bitmaps_verb, &values_verb, &interface_verb};
  return table;
}

int run_verb(const Verb& verb, const Arguments& arguments) {
  try {
    const VerbOptions options = parse_verb_options(arguments, verb.accepted);
    if (options.help) {
      print_help(verb);
      return exit_sound;
    }
    return verb.run(options);
  } catch (const UsageError& error) {
    std::fprintf(stderr, "%s\n", printable(usage_line(verb.name, error.what())).c_str());
    return exit_usage;
  }
}

}  // namespace gauge_host::cli
