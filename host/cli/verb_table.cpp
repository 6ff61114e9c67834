#include "host/cli/verbs.h"

namespace gauge_host::cli {

const std::vector<Verb>& verbs() {
  static const std::vector<Verb> table = {
      {"describe", "print a module's gauge records as JSON", &run_describe},
  };
  return table;
}

}  // namespace gauge_host::cli
