#include <cstdio>

#include "host/cli/verb_options.h"
#include "host/reports/gauge_check.h"

namespace gauge_host::cli {

namespace {

constexpr const char* help =
    "usage: gauge-host check MODULE.gau ...\n"
    "Checks each module for everything the host relies on: records readable and\n"
    "in range, every element's bitmaps present and decodable, a picture for every\n"
    "icon count, needle maps in ascending order, every click area on the gauge,\n"
    "a tooltip and a version block, the gauge named as its library and its file.\n"
    "Prints one line per finding,\n"
    "  MODULE: fault: ...   the host cannot show or drive the gauge as meant\n"
    "  MODULE: note: ...    worth a look (e.g. a box reaching past the edge)\n"
    "and MODULE: ok when there is nothing to say. Exits 0 only when no module\n"
    "has a fault, 1 otherwise.\n";

int check(const VerbOptions& options) {
  if (options.positional.empty()) throw UsageError("expected at least one MODULE.gau");
  bool any_fault = false;
  for (const std::string& path : options.positional) {
    const auto findings = check_module(path);
    for (const Finding& f : findings) {
      const bool is_fault = f.severity == Finding::Severity::fault;
      any_fault = any_fault || is_fault;
      std::printf("%s: %s: %s\n", path.c_str(), is_fault ? "fault" : "note", f.text.c_str());
    }
    if (findings.empty()) std::printf("%s: ok\n", path.c_str());
  }
  return any_fault ? 1 : 0;
}

}  // namespace

int run_check(const Arguments& arguments) { return run_verb("check", help, arguments, {}, &check); }

}  // namespace gauge_host::cli
