#include "host/cli/job_outcomes.h"

#include <algorithm>
#include <cstdio>

#include "host/base/exit_codes.h"
#include "host/base/printable_text.h"
#include "host/cli/verb_options.h"
#include "host/isolation/module_end.h"

namespace gauge_host::cli {

Failure failure_of(const char* verb, const std::string& module, const JobOutcome& outcome) {
  if (outcome.end) return {end_line(&module, *outcome.end), exit_code_of(*outcome.end)};
  if (const auto& error = outcome.answer.error) {
    if (error->kind == JobError::Kind::usage)
      return {usage_line(verb, printable(error->text)), exit_usage};
    return {"gauge-host: " + module + ": " + printable(error->text), exit_fault};
  }
  return malformed(module, "no result");
}

Failure malformed(const std::string& module, const std::string& why) {
  return {"gauge-host: " + module + ": its worker's answer is malformed (" + printable(why) + ")", exit_fault};
}

Failure too_large(const std::string& module) {
  ModuleEnd end;
  end.kind = EndKind::answer_too_large;
  end.stage.stage = Stage::host;
  return {end_line(&module, end), exit_code_of(end)};
}

int print_failure(const Failure& failure) {
  std::fflush(stdout);
  // The line names a module as it was given, which may hold any character.
  std::fprintf(stderr, "%s\n", printable(failure.line).c_str());
  return failure.code;
}

std::vector<std::string> unread_variable_warnings(const char* verb, const std::string& module,
                                                  const std::vector<std::uint32_t>& read,
                                                  const jobs::VariableSets& sets) {
  std::string reads;
  for (const std::uint32_t id : read) reads += (reads.empty() ? "" : ", ") + std::to_string(id);
  std::vector<std::uint32_t> warned;
  std::vector<std::string> warnings;
  for (const auto& [id, value] : sets) {
    if (std::find(read.begin(), read.end(), id) != read.end()) continue;
    if (std::find(warned.begin(), warned.end(), id) != warned.end()) continue;
    warned.push_back(id);
    warnings.push_back(std::string("gauge-host ") + verb + ": warning: " + printable(module) + " reads no variable " +
                       std::to_string(id) + " (it reads " + (reads.empty() ? "none" : reads) + ")");
  }
  return warnings;
}


}  // namespace gauge_host::cli
