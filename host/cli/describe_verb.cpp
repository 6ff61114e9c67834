#include <cstdio>
#include <exception>

#include "host/cli/verb_options.h"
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

constexpr const char* help =
    "usage: gauge-host describe MODULE.gau [MODULE.gau ...]\n"
    "Loads the module as the host does and prints its linkage, gauge header,\n"
    "element tree and mouse areas as JSON. Addresses are offsets from the\n"
    "image base (RVAs). Each click area lists the events its callback fires.\n"
    "With several modules, prints a JSON array of those that load and one\n"
    "line on stderr for each that does not; exits 1 if any did not.\n";

int describe(const VerbOptions& options) {
  if (options.positional.empty()) throw UsageError("expected one MODULE.gau");
  if (options.positional.size() > 1) return describe_each(options.positional);
  const LoadedGauge gauge(options.positional[0]);
  std::fputs(describe_json(gauge).c_str(), stdout);
  return 0;
}

}  // namespace

int run_describe(const Arguments& arguments) { return run_verb("describe", help, arguments, {}, &describe); }

}  // namespace gauge_host::cli
