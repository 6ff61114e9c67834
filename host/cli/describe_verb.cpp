#include <cstdio>

#include "host/cli/module_jobs.h"
#include "host/cli/verb_options.h"
#include "host/model/exit_codes.h"
#include "host/reports/gauge_json.h"

namespace gauge_host::cli {

namespace {

constexpr const char* help =
    "usage: gauge-host describe MODULE.gau [MODULE.gau ...]\n"
    "Loads the module as the host does and prints its linkage, gauge header,\n"
    "element tree and mouse areas as JSON. Addresses are offsets from the\n"
    "image base (RVAs). Each click area lists the events its callback fires.\n"
    "With several modules, prints a JSON array of those that answered and one\n"
    "line on stderr for each that did not.\n";

int describe(const VerbOptions& options) {
  if (options.positional.empty()) throw UsageError("expected one MODULE.gau");
  std::vector<Job> jobs;
  for (const std::string& path : options.positional) jobs.push_back({"describe", path, ""});
  const bool several = jobs.size() > 1;
  int code = exit_sound;
  bool first = true;
  if (several) std::fputs("[\n", stdout);
  run_jobs(jobs, &describe_job, options.isolation, [&](std::size_t index, JobOutcome& outcome) {
    const int result = report_errors(jobs[index].module, outcome);
    code = worst(code, result);
    if (outcome.end || result != exit_sound) return;
    if (several && !first) std::fputs(",\n", stdout);
    std::fputs(outcome.answer.out.c_str(), stdout);
    std::fflush(stdout);
    first = false;
  });
  if (several) std::fputs("]\n", stdout);
  return code;
}

}  // namespace

void describe_job(const Job& job, AnswerSink& answer) {
  answer_with("describe", answer, [&] {
    const LoadedGauge gauge(job.module);
    answer.text(json_text(describe_json(gauge)));
    return exit_sound;
  });
}

int run_describe(const Arguments& arguments) { return run_verb("describe", help, arguments, {}, &describe); }

}  // namespace gauge_host::cli
