#include <string>

#include "host/cli/job_outcomes.h"
#include "host/cli/picture_output.h"
#include "host/cli/verbs.h"
#include "host/jobs/verb_records.h"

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
  const std::string& module = options.positional[0];
  const PictureOutput picture(*options.output, module);
  const auto rendered = answer_of(module, jobs::RenderRequest{options.sets}, options.isolation);
  if (!rendered) return rendered.failure_code();
  return picture.write(rendered->picture);
}

}  // namespace

const Verb render_verb = {jobs::RenderRequest::verb,
                          "draw the gauge at given host variable values into a PNG",
                          help,
                          {.module_arguments = ModuleArguments::first,
                           .set = true,
                           .output = Output::file,
                           .arguments = "MODULE.gau",
                           .output_needed = true},
                          &render};

}  // namespace gauge_host::cli
