#include <cstdio>

#include "host/cli/verbs.h"
#include "host/describe.h"

namespace gauge_host::cli {

int run_describe(const Arguments& arguments) {
  if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
    std::puts(
        "usage: gauge-host describe MODULE.gau\n"
        "Loads the module as the host does and prints its linkage, gauge header,\n"
        "element tree and mouse areas as JSON. Addresses are offsets from the\n"
        "image base (RVAs). Each click area lists the events its callback fires.");
    return 0;
  }
  if (arguments.size() != 1 || arguments[0].starts_with("-")) {
    std::fprintf(stderr, "gauge-host describe: expected one MODULE.gau (see --help)\n");
    return 2;
  }
  const LoadedGauge gauge(arguments[0]);
  std::fputs(describe_json(gauge).c_str(), stdout);
  return 0;
}

}  // namespace gauge_host::cli
