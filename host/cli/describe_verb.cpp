#include <cstdio>
#include <exception>

#include "host/cli/verbs.h"
#include "host/reports/gauge_json.h"
#include "host/model/host_error.h"

namespace gauge_host::cli {

namespace {

// Several modules: one JSON array of those that load; each that does not is
// one line on stderr, and the rest are described all the same.
int describe_each(const Arguments& paths) {
  bool any_failed = false;
  bool first = true;
  std::fputs("[\n", stdout);
  for (const std::string& path : paths) {
    std::string json;
    try {
      const LoadedGauge gauge(path);
      json = describe_json(gauge);
    } catch (const std::exception& error) {
      std::fflush(stdout);
      std::fprintf(stderr, "gauge-host: %s\n", error.what());
      any_failed = true;
      continue;
    }
    if (!first) std::fputs(",\n", stdout);
    std::fputs(json.c_str(), stdout);
    first = false;
  }
  std::fputs("]\n", stdout);
  return any_failed ? 1 : 0;
}

}  // namespace

int run_describe(const Arguments& arguments) {
  if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
    std::puts(
        "usage: gauge-host describe MODULE.gau [MODULE.gau ...]\n"
        "Loads the module as the host does and prints its linkage, gauge header,\n"
        "element tree and mouse areas as JSON. Addresses are offsets from the\n"
        "image base (RVAs). Each click area lists the events its callback fires.\n"
        "With several modules, prints a JSON array of those that load and one\n"
        "line on stderr for each that does not; exits 1 if any did not.");
    return 0;
  }
  if (arguments.empty()) {
    std::fprintf(stderr, "gauge-host describe: expected one MODULE.gau (see --help)\n");
    return 2;
  }
  for (const std::string& argument : arguments) {
    if (argument.starts_with("-")) {
      std::fprintf(stderr, "gauge-host describe: unknown option '%s' (see --help)\n", argument.c_str());
      return 2;
    }
  }
  if (arguments.size() > 1) return describe_each(arguments);
  const LoadedGauge gauge(arguments[0]);
  std::fputs(describe_json(gauge).c_str(), stdout);
  return 0;
}

}  // namespace gauge_host::cli
