#include <chrono>
#include <cstdio>

#include "host/base/exit_codes.h"
#include "host/cli/job_outcomes.h"
#include "host/cli/verbs.h"
#include "host/isolation/module_jobs.h"
#include "host/jobs/verb_records.h"
#include "host/reports/gauge_json.h"

namespace gauge_host::cli {

namespace {

constexpr const char* help =
    "usage: gauge-host describe MODULE.gau [MODULE.gau ...]\n"
    "Loads the module as the host does and prints its linkage, gauge header,\n"
    "element tree and mouse areas as JSON. Addresses are offsets from the\n"
    "image base (RVAs). Each click area lists the events its callback fires.\n"
    "With several modules, prints a JSON array of those that answered, one\n"
    "line on stderr for each that did not, and a closing tally there: modules\n"
    "described and refused, and the time taken.\n";

int describe_modules(const VerbOptions& options) {
  std::vector<Job> jobs;
  for (const std::string& path : options.positional) jobs.push_back(jobs::job_for(path, jobs::DescribeRequest{}));
  const bool several = jobs.size() > 1;
  int code = exit_sound;
  bool first = true;
  std::size_t refused = 0;
  const auto began = std::chrono::steady_clock::now();
  if (several) std::fputs("[\n", stdout);
  run_module_jobs(jobs, options.isolation, [&](std::size_t index, JobOutcome& outcome) {
    const std::string& module = jobs[index].module;
    const auto result = result_of<jobs::DescribeRequest>(module, outcome);
    if (const Failure* failure = std::get_if<Failure>(&result)) {
      code = worst(code, print_failure(*failure));
      ++refused;
      return;
    }
    if (several && !first) std::fputs(",\n", stdout);
    std::fputs(json_text(describe_json(module, std::get<Description>(result))).c_str(), stdout);
    std::fflush(stdout);
    first = false;
  });
  if (several) {
    std::fputs("]\n", stdout);
    std::fflush(stdout);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::fprintf(stderr, "gauge-host describe: %zu modules in %.1f s: %zu described, %zu refused\n", jobs.size(), seconds,
                 jobs.size() - refused, refused);
  }
  return code;
}

}  // namespace

const Verb describe_verb = {jobs::DescribeRequest::verb,
                            "print a module's gauge records as JSON",
                            help,
                            {.module_arguments = ModuleArguments::all, .arguments = "MODULE.gau", .more_arguments = true},
                            &describe_modules};

}  // namespace gauge_host::cli
