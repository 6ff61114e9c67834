#include <cstdio>
#include <optional>

#include "host/base/exit_codes.h"
#include "host/cli/job_outcomes.h"
#include "host/cli/verbs.h"
#include "host/draw/png_encoding.h"
#include "host/isolation/module_jobs.h"
#include "host/jobs/verb_records.h"
#include "host/output/output_file.h"
#include "host/reports/picture_record.h"

namespace gauge_host::cli {

namespace {

constexpr const char* help =
    "usage: gauge-host render MODULE.gau [--set ID=VALUE ...] -o OUT.png\n"
    "Loads the module as the host does and draws its gauge at the given host\n"
    "variable values (every other variable reads 0), through the module's own\n"
    "value callbacks. ID is decimal or 0x-hex; VALUE a number, or inf, -inf or\n"
    "nan. A variable the gauge does not read is named in a warning on stderr.\n"
    "  --set ID=VALUE   give host variable ID the value VALUE (repeatable)\n"
    "  -o OUT.png       where the picture goes (written whole or not at all;\n"
    "                   never over the module itself); -o - writes it to\n"
    "                   standard output\n";

int render(const VerbOptions& options) {
  expect_arguments(options.positional, {"MODULE.gau"});
  if (!options.output) throw UsageError("missing -o OUT.png");
  const std::string& module = options.positional[0];
  const bool to_standard_output = *options.output == standard_output;
  std::optional<OutputFile> out;
  if (!to_standard_output) {
    out = OutputFile::checked(*options.output);
    refuse_outputs_over_modules({*out}, {module});
  }

  const jobs::RenderRequest request{options.sets};
  const JobOutcome outcome = run_one(jobs::job_for(module, request), options.isolation);
  const auto result = result_of<jobs::RenderRequest>(module, outcome);
  if (const Failure* failure = std::get_if<Failure>(&result)) return print_failure(*failure);
  const jobs::RenderResult& rendered = std::get<jobs::RenderResult>(result);
  const Image picture = picture_of(rendered.picture);
  for (const std::string& line : unread_variable_warnings("render", module, rendered.variables_read, request.sets))
    std::fprintf(stderr, "%s\n", line.c_str());
  if (to_standard_output) return write_standard_output(encode_png(picture));
  write_file_whole(*out, encode_png(picture));
  return exit_sound;
}

}  // namespace

const Verb render_verb = {jobs::RenderRequest::verb,
                          "draw the gauge at given host variable values into a PNG",
                          help,
                          {.module_arguments = ModuleArguments::first, .set = true, .output = Output::file},
                          &render};

}  // namespace gauge_host::cli
