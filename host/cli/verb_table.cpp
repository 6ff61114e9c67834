#include "host/cli/verbs.h"

namespace gauge_host::cli {

const std::vector<Verb>& verbs() {
  static const std::vector<Verb> table = {
      {"describe", "print a module's gauge records as JSON", &run_describe},
      {"render", "draw the gauge at given host variable values into a PNG", &run_render},
      {"click", "click the gauge: events fired, variables after, picture after", &run_click},
      {"check", "validate modules: one line per fault or note", &run_check},
      {"preview", "draw every module of a folder into PNGs and an index.html", &run_preview},
      {"bitmaps", "write the bitmaps a gauge shows as PNGs, see-through black transparent", &run_bitmaps},
      {"values", "what a gauge's value callbacks return for given values", &run_values},
      {"interface", "the values of the module interface the host works with, as JSON", &run_interface},
  };
  return table;
}

}  // namespace gauge_host::cli
