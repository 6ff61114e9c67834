// gauge-host: a stand-in for the flight-simulator host, for panel builders.
#include <cstdio>
#include <exception>
#include <string>

#include "host/cli/verbs.h"
#include "host/loading/crash_report.h"
#include "host/model/host_error.h"

namespace {

void usage(std::FILE* out) {
  std::fputs("usage: gauge-host VERB [ARGS...]   (gauge-host VERB --help for each)\n\nverbs:\n", out);
  for (const auto& verb : gauge_host::cli::verbs()) std::fprintf(out, "  %-10s %s\n", verb.name, verb.summary);
}

}  // namespace

int main(int argc, char** argv) {
  gauge_host::report_module_crashes();
  if (argc < 2) {
    usage(stderr);
    return 2;
  }
  const std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    usage(stdout);
    return 0;
  }
  for (const auto& verb : gauge_host::cli::verbs()) {
    if (name != verb.name) continue;
    try {
      return verb.run(gauge_host::cli::Arguments(argv + 2, argv + argc));
    } catch (const gauge_host::HostError& error) {
      std::fprintf(stderr, "gauge-host: %s\n", error.what());
      return 1;
    } catch (const std::exception& error) {
      std::fprintf(stderr, "gauge-host: %s\n", error.what());
      return 1;
    }
  }
  std::fprintf(stderr, "gauge-host: unknown verb '%s' (see gauge-host --help)\n", name.c_str());
  return 2;
}
