#include <cstdio>
#include <string>
#include <vector>

#include "host/cli/module_jobs.h"
#include "host/cli/verb_options.h"
#include "host/loading/loaded_gauge.h"
#include "host/model/exit_codes.h"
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

int values(const VerbOptions& options) {
  if (options.positional.size() < 2) throw UsageError("expected MODULE.gau and at least one VALUE");
  WireWriter parameters;
  parameters.u32(static_cast<std::uint32_t>(options.positional.size() - 1));
  for (std::size_t i = 1; i < options.positional.size(); ++i) parameters.f64(parse_value(options.positional[i], "VALUE"));

  const Job job{"values", options.positional[0], parameters.bytes()};
  const JobOutcome outcome = run_one(job, &values_job, options.isolation);
  const int code = report_errors(job.module, outcome);
  if (code == exit_sound) std::fputs(outcome.answer.out.c_str(), stdout);
  return code;
}

}  // namespace

void values_job(const Job& job, AnswerSink& answer) {
  answer_with("values", answer, [&] {
    WireReader parameters(job.parameters);
    std::vector<double> inputs(parameters.u32());
    for (double& in : inputs) in = parameters.f64();

    const LoadedGauge gauge(job.module);
    nlohmann::ordered_json callbacks = nlohmann::ordered_json::array();
    const auto order = drawing_order(gauge.model());
    for (std::size_t index = 0; index < order.size(); ++index) {
      const ElementModel& e = *order[index];
      const auto axis = [&](const char* name, const VariableModel& variable, std::uint32_t callback_rva,
                            bool vertical) {
        if (callback_rva == 0) return;
        nlohmann::ordered_json returns = nlohmann::ordered_json::array();
        for (double in : inputs) {
          const double result = vertical ? gauge.vertical_value(e, in) : gauge.value(e, in);
          returns.push_back({in, result});
        }
        callbacks.push_back({{"element", index},
                             {"kind", kind_name(e.kind)},
                             {"axis", name},
                             {"variable", variable.id},
                             {"returns", std::move(returns)}});
      };
      if (e.kind == ElementKind::static_image) continue;
      axis(e.kind == ElementKind::slider ? "horizontal" : "value", e.variable, e.value_callback_rva, false);
      if (e.kind == ElementKind::slider) axis("vertical", e.vertical_variable, e.vertical_callback_rva, true);
    }
    answer.text(json_text({{"module", gauge.path()}, {"callbacks", std::move(callbacks)}}));
    return exit_sound;
  });
}

int run_values(const Arguments& arguments) { return run_verb("values", help, arguments, {}, &values); }

}  // namespace gauge_host::cli
