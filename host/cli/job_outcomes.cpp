#include "host/cli/job_outcomes.h"

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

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

int write_standard_output(std::string_view bytes) {
  std::fflush(stdout);
  _setmode(_fileno(stdout), _O_BINARY);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0;
  if (written) return exit_sound;
  std::fprintf(stderr, "gauge-host: standard output: cannot be written: %s\n", std::strerror(errno));
  return exit_fault;
}

}  // namespace gauge_host::cli
