#include <cstdio>

#include "host/cli/module_jobs.h"
#include "host/cli/verb_options.h"
#include "host/isolation/wire.h"
#include "host/model/exit_codes.h"
#include "host/reports/output_file.h"
#include "host/simulation/gauge_session.h"

namespace gauge_host::cli {

namespace {

constexpr const char* help =
    "usage: gauge-host render MODULE.gau [--set ID=VALUE ...] -o OUT.png\n"
    "Loads the module as the host does and draws its gauge at the given host\n"
    "variable values (every other variable reads 0), through the module's own\n"
    "value callbacks. ID is decimal or 0x-hex; VALUE a number, or inf, -inf or\n"
    "nan. A variable the gauge does not read is named in a warning on stderr.\n"
    "  --set ID=VALUE   give host variable ID the value VALUE (repeatable)\n"
    "  -o OUT.png       where the picture goes (written whole or not at all)\n";

int render(const VerbOptions& options) {
  if (options.positional.size() != 1) throw UsageError("expected one MODULE.gau");
  if (!options.output) throw UsageError("missing -o OUT.png");
  require_writable_file(*options.output);

  const Job job{"render", options.positional[0], encode_sets(options.sets)};
  const JobOutcome outcome = run_one(job, &render_job, options.isolation);
  const int code = report_errors(job.module, outcome);
  if (code != exit_sound) return code;
  write_file_whole(*options.output, only_file(outcome.answer, "picture"));
  return exit_sound;
}

}  // namespace

void render_job(const Job& job, AnswerSink& answer) {
  answer_with("render", answer, [&] {
    const LoadedGauge gauge(job.module);
    const VariableSets sets = decode_sets(job.parameters);
    for (const std::string& line : unread_variable_warnings("render", job.module, gauge.model(), sets))
      answer.error(line);
    HostModel host;
    for (const auto& [id, value] : sets) host.set(id, value);
    GaugeSession session(gauge, host);
    answer.file("picture", encode_png(session.update()));
    return exit_sound;
  });
}

int run_render(const Arguments& arguments) {
  return run_verb("render", help, arguments, {.set = true, .output = true}, &render);
}

}  // namespace gauge_host::cli
