#include "host/cli/click_report.h"

#include <cstdio>
#include <string>

#include "host/base/printable_text.h"
#include "host/simulation/host_model.h"
#include "host/simulation/mouse_actions.h"

namespace gauge_host::cli {
namespace {

// One line of the report; numbers of the host's variables as %.10g, names
// from the host's own tables (a module's text goes through printable()).
std::string line(const char* format, auto... values) {
  char text[512];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

}  // namespace

std::string click_report(const jobs::ClickRequest& request, const jobs::ClickResult& result) {
  const EventTable& table = EventTable::panel();
  std::string out = line("click (%d, %d) %s\n", request.x, request.y, mouse_action_name(request.action).c_str());
  out += "tooltip: \"" + printable(result.tooltip) + "\"; cursor " + std::to_string(result.cursor) + "\n";
  if (!result.area) {
    out += "no click area answers here: nothing fired\n";
  } else {
    const Box& b = result.area->box;
    out += line("click area %u (box %d, %d, %d, %d) fired %zu event(s)\n", result.area->number, b.x, b.y, b.width,
                b.height, result.events.size());
  }
  for (const EventOutcome& e : result.events) {
    if (!e.known) {
      out += line("event %u value %u: unknown to the host, nothing changed\n", e.event, e.value);
      continue;
    }
    out += line("event %u value %u (%s): variable %u %.10g -> %.10g\n", e.event, e.value,
                table.event_name(e.event).c_str(), e.variable, e.before, e.after);
  }
  for (const auto& [id, value] : result.variables) {
    const std::string name = table.variable_name(id);
    out += line("variable %u = %.10g%s\n", id, value, name.empty() ? "" : ("  (" + name + ")").c_str());
  }
  return out;
}

}  // namespace gauge_host::cli
