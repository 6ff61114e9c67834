#include <cstdio>

#include "host/cli/verb_options.h"
#include "host/simulation/gauge_session.h"
#include "host/reports/output_file.h"

namespace gauge_host::cli {

namespace {

constexpr const char* help =
    "usage: gauge-host render MODULE.gau [--set ID=VALUE ...] -o OUT.png\n"
    "Loads the module as the host does and draws its gauge at the given host\n"
    "variable values (every other variable reads 0), through the module's own\n"
    "value callbacks. ID is decimal or 0x-hex; VALUE a number, or inf, -inf or\n"
    "nan. A variable the gauge does not read is named in a warning on stderr.\n"
    "  --set ID=VALUE   give host variable ID the value VALUE (repeatable)\n"
    "  -o OUT.png       where the picture goes (written whole or not at all)\n";

int render(const VerbOptions& options) {
  if (options.positional.size() != 1) throw UsageError("expected one MODULE.gau");
  if (!options.output) throw UsageError("missing -o OUT.png");
  require_writable_file(*options.output);

  const LoadedGauge gauge(options.positional[0]);
  warn_of_unread_variables("render", options.positional[0], gauge.model(), options);
  HostModel host;
  for (const auto& [id, value] : options.sets) host.set(id, value);
  GaugeSession session(gauge, host);
  write_png(*options.output, session.update());
  return 0;
}

}  // namespace

int run_render(const Arguments& arguments) {
  return run_verb("render", help, arguments, {.set = true, .output = true}, &render);
}

}  // namespace gauge_host::cli
