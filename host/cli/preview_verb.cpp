#include <cstdio>

#include "host/cli/verb_options.h"
#include "host/model/path_text.h"
#include "host/reports/preview_writer.h"

namespace gauge_host::cli {

namespace {

constexpr const char* help =
    "usage: gauge-host preview DIR -o OUT_DIR\n"
    "Draws every module (*.gau) in DIR in its characteristic states: switches\n"
    "off and on, levers at rest, mid and full travel, needles at each map point,\n"
    "halfway between and beyond both ends. Each picture is written plain and\n"
    "enlarged with its click areas outlined and their event ids, and\n"
    "OUT_DIR/index.html lists every module with its tooltip, variables, events\n"
    "and pictures. A module the host cannot load or draw is listed with why,\n"
    "there and in one line on stderr. OUT_DIR is made if missing; its parent\n"
    "must exist. Exits 1 when any module was refused, else 0.\n";

int preview(const VerbOptions& options) {
  if (options.positional.size() != 1) throw UsageError("expected one DIR");
  if (!options.output) throw UsageError("missing -o OUT_DIR");
  const PreviewSummary summary = write_preview(options.positional[0], *options.output);
  for (const std::string& refusal : summary.refused) std::fprintf(stderr, "gauge-host: %s\n", refusal.c_str());
  std::printf("preview: %d module(s), %d picture(s), %zu refused -> %s\n", summary.modules, summary.pictures,
              summary.refused.size(), join_as_given(*options.output, "index.html").c_str());
  return summary.refused.empty() ? 0 : 1;
}

}  // namespace

int run_preview(const Arguments& arguments) {
  return run_verb("preview", help, arguments, {.output = true}, &preview);
}

}  // namespace gauge_host::cli
