#include <cstdio>
#include <string>
#include <vector>

#include "host/base/exit_codes.h"
#include "host/cli/job_outcomes.h"
#include "host/cli/verbs.h"
#include "host/jobs/verb_records.h"
#include "host/reports/gauge_json.h"

namespace gauge_host::cli {

namespace {

constexpr const char* help =
    "usage: gauge-host values MODULE.gau VALUE...\n"
    "Hands each VALUE to every value callback of the gauge's elements, as the\n"
    "host does before it draws (the value written into the element's variable\n"
    "record, then the callback asked), and prints what each callback returned\n"
    "as JSON: one entry per element and axis, elements in drawing order\n"
    "(index 0 is the root). Shows, for instance, which needles limit their\n"
    "value and where. VALUE is a number such as 50, -1e300, 0.5, -.5, inf or\n"
    "nan. -- ends the options: every argument after it is a module or value.\n";

const char* axis_name(jobs::Axis axis) {
  return axis == jobs::Axis::value ? "value" : axis == jobs::Axis::horizontal ? "horizontal" : "vertical";
}

int values(const VerbOptions& options) {
  const std::string& module = options.positional[0];
  jobs::ValuesRequest request;
  for (std::size_t i = 1; i < options.positional.size(); ++i)
    request.inputs.push_back(parse_value(options.positional[i], "VALUE"));

  const auto answered = answer_of(module, request, options.isolation);
  if (!answered) return answered.failure_code();
  nlohmann::ordered_json callbacks = nlohmann::ordered_json::array();
  for (const jobs::CallbackReturns& c : answered->callbacks) {
    nlohmann::ordered_json returns = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < c.returns.size(); ++i) returns.push_back({request.inputs[i], c.returns[i]});
    callbacks.push_back({{"element", c.element},
                         {"kind", kind_name(c.kind)},
                         {"axis", axis_name(c.axis)},
                         {"variable", c.variable},
                         {"returns", std::move(returns)}});
  }
  std::fputs(json_text({{"module", module}, {"callbacks", std::move(callbacks)}}).c_str(), stdout);
  return exit_sound;
}

}  // namespace

const Verb values_verb = {jobs::ValuesRequest::verb,
                          "what a gauge's value callbacks return for given values",
                          help,
                          {.module_arguments = ModuleArguments::first, .arguments = "MODULE.gau VALUE", .more_arguments = true},
                          &values};

}  // namespace gauge_host::cli
