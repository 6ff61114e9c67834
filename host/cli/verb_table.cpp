#include "host/cli/verbs.h"

namespace gauge_host::cli {

const std::vector<Verb>& verbs() {
  static const std::vector<Verb> table = {
      {"describe", "print a module's gauge records as JSON", &run_describe, &describe_job},
      {"render", "draw the gauge at given host variable values into a PNG", &run_render, &render_job},
      {"click", "click the gauge: events fired, variables after, picture after", &run_click, &click_job},
      {"check", "validate modules: one line per fault or note", &run_check, &check_job},
      {"preview", "draw every module of a folder into PNGs and an index.html", &run_preview, &preview_job},
      {"bitmaps", "write the bitmaps a gauge shows as PNGs, see-through black transparent", &run_bitmaps,
       &bitmaps_job},
      {"values", "what a gauge's value callbacks return for given values", &run_values, &values_job},
      {"interface", "the values of the module interface the host works with, as JSON", &run_interface, nullptr},
  };
  return table;
}

JobFunction job_of(const std::string& verb) {
  for (const Verb& v : verbs())
    if (verb == v.name) return v.job;
  return nullptr;
}

}  // namespace gauge_host::cli
