#include <cstdio>
#include <optional>
#include <string>

#include "host/base/exit_codes.h"
#include "host/cli/click_report.h"
#include "host/cli/job_outcomes.h"
#include "host/cli/picture_output.h"
#include "host/cli/verbs.h"
#include "host/jobs/verb_records.h"
#include "host/simulation/mouse_actions.h"

namespace gauge_host::cli {

namespace {

constexpr const char* help =
    "usage: gauge-host click MODULE.gau X Y [--set ID=VALUE ...] [--action ACTION] [-o OUT.png]\n"
    "Clicks the gauge at pixel (X, Y) as the host does: the first click area in\n"
    "list order whose box holds the point and whose mouse flags select the action\n"
    "has its callback called; the events it fires are performed on the host's\n"
    "variables as the panel's event table built into the host says. Prints the\n"
    "tooltip (control characters escaped: \\n, \\x1b, ...) and cursor at the\n"
    "point, the events fired, what each did, and every variable afterwards.\n"
    "  --set ID=VALUE   host variable values before the click (repeatable; a\n"
    "                   variable the gauge does not read gets a warning)\n"
    "  --action ACTION  left (a single left click, the default), repeat (the left\n"
    "                   button held down), or mouse-flag bits in hex (gauge-host\n"
    "                   interface lists them)\n"
    "  -o OUT.png       also draw the gauge after the click (never over the module);\n"
    "                   -o - writes the PNG to standard output, and the report\n"
    "                   above to standard error\n";

int click(const VerbOptions& options) {
  const std::string& module = options.positional[0];
  jobs::ClickRequest request;
  request.x = parse_coordinate(options.positional[1], "X");
  request.y = parse_coordinate(options.positional[2], "Y");
  request.action = options.action.value_or(mouse_left_single);
  std::optional<PictureOutput> picture;
  if (options.output) picture.emplace(*options.output, module);
  request.picture = picture.has_value();
  request.sets = options.sets;
  const auto clicked = answer_of(module, request, options.isolation);
  if (!clicked) return clicked.failure_code();
  // With the picture on standard output, the report goes beside it on
  // standard error.
  std::fputs(click_report(request, *clicked).c_str(), picture && picture->to_standard_output() ? stderr : stdout);
  return picture ? picture->write(*clicked->picture) : exit_sound;
}

}  // namespace

const Verb click_verb = {jobs::ClickRequest::verb,
                         "click the gauge: events fired, variables after, picture after",
                         help,
                         {.module_arguments = ModuleArguments::first,
                          .set = true,
                          .output = Output::file,
                          .action = true,
                          .arguments = "MODULE.gau X Y"},
                         &click};

}  // namespace gauge_host::cli
