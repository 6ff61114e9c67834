#include <cstdio>
#include <string>

#include "host/cli/verb_options.h"
#include "host/simulation/gauge_session.h"
#include "host/simulation/mouse_actions.h"
#include "host/reports/output_file.h"

namespace gauge_host::cli {

namespace {

constexpr const char* help =
    "usage: gauge-host click MODULE.gau X Y [--set ID=VALUE ...] [--action ACTION] [-o OUT.png]\n"
    "Clicks the gauge at pixel (X, Y) as the host does: the first click area in\n"
    "list order whose box holds the point and whose mouse flags select the action\n"
    "has its callback called; the events it fires are performed on the host's\n"
    "variables (see host/simulation/panel_events.json). Prints the tooltip and cursor at the\n"
    "point, the events fired, what each did, and every variable afterwards.\n"
    "  --set ID=VALUE   host variable values before the click (repeatable; a\n"
    "                   variable the gauge does not read gets a warning)\n"
    "  --action ACTION  left (a single left click, the default), repeat (the left\n"
    "                   button held down), or mouse-flag bits in hex (gauge-host\n"
    "                   interface lists them)\n"
    "  -o OUT.png       also draw the gauge after the click\n";

std::string number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

int click(const VerbOptions& options) {
  if (options.positional.size() != 3) throw UsageError("expected MODULE.gau X Y");
  const std::int32_t x = parse_coordinate(options.positional[1], "X");
  const std::int32_t y = parse_coordinate(options.positional[2], "Y");
  std::uint32_t action = mouse_left_single;
  if (options.action) {
    const auto parsed = parse_mouse_action(*options.action);
    if (!parsed) throw UsageError("unknown --action '" + *options.action + "': use left, repeat or 0x-hex bits");
    action = *parsed;
  }
  if (options.output) require_writable_file(*options.output);

  const LoadedGauge gauge(options.positional[0]);
  warn_of_unread_variables("click", options.positional[0], gauge.model(), options);
  HostModel host;
  for (const auto& [id, value] : options.sets) host.set(id, value);
  GaugeSession session(gauge, host);
  if (x < 0 || y < 0 || x >= session.width() || y >= session.height())
    throw UsageError("point (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the gauge (" +
                     std::to_string(session.width()) + " x " + std::to_string(session.height()) + " pixels)");

  const Hover hover = session.hover(x, y);
  const ClickResult result = session.click(x, y, action);
  const auto& areas = gauge.model().mouse_areas;
  std::printf("click (%d, %d) %s\n", x, y, mouse_action_name(action).c_str());
  std::printf("tooltip: \"%s\"; cursor %d\n", hover.tooltip.c_str(), hover.cursor);
  if (!result.area) {
    std::puts("no click area answers here: nothing fired");
  } else {
    const Box& b = areas[*result.area].box;
    std::printf("click area %zu (box %d, %d, %d, %d) fired %zu event(s)\n", click_area_number(gauge.model(), *result.area),
                b.x, b.y, b.width, b.height, result.events.size());
  }
  const EventTable& table = host.table();
  for (const EventOutcome& e : result.events) {
    const std::string name = table.event_name(e.event);
    if (!e.known) {
      std::printf("event %u value %u: unknown to the host, nothing changed\n", e.event, e.value);
      continue;
    }
    std::printf("event %u value %u (%s): variable %u %s -> %s\n", e.event, e.value, name.c_str(), e.variable,
                number(e.before).c_str(), number(e.after).c_str());
  }
  for (const auto& [id, value] : host.variables()) {
    const std::string name = table.variable_name(id);
    std::printf("variable %u = %s%s\n", id, number(value).c_str(), name.empty() ? "" : ("  (" + name + ")").c_str());
  }
  if (options.output) write_png(*options.output, session.update());
  return 0;
}

}  // namespace

int run_click(const Arguments& arguments) {
  return run_verb("click", help, arguments, {.set = true, .output = true, .action = true}, &click);
}

}  // namespace gauge_host::cli
