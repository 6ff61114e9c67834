#include <cstdio>
#include <string>

#include "host/cli/module_jobs.h"
#include "host/cli/verb_options.h"
#include "host/model/exit_codes.h"
#include "host/reports/output_file.h"
#include "host/simulation/gauge_session.h"
#include "host/simulation/mouse_actions.h"

namespace gauge_host::cli {

namespace {

constexpr const char* help =
    "usage: gauge-host click MODULE.gau X Y [--set ID=VALUE ...] [--action ACTION] [-o OUT.png]\n"
    "Clicks the gauge at pixel (X, Y) as the host does: the first click area in\n"
    "list order whose box holds the point and whose mouse flags select the action\n"
    "has its callback called; the events it fires are performed on the host's\n"
    "variables as the panel's event table built into the host says. Prints the\n"
    "tooltip and cursor at the point, the events fired, what each did, and every\n"
    "variable afterwards.\n"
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

std::string line(const char* format, auto... values) {
  char text[512];
  std::snprintf(text, sizeof text, format, values...);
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

  WireWriter parameters;
  parameters.u32(static_cast<std::uint32_t>(x)).u32(static_cast<std::uint32_t>(y)).u32(action);
  parameters.u32(options.output ? 1 : 0);
  write_sets(parameters, options.sets);
  const Job job{"click", options.positional[0], parameters.bytes()};
  const JobOutcome outcome = run_one(job, &click_job, options.isolation);
  const int code = report_errors(job.module, outcome);
  if (code != exit_sound) return code;
  std::fputs(outcome.answer.out.c_str(), stdout);
  if (options.output) write_file_whole(*options.output, only_file(outcome.answer, "picture"));
  return exit_sound;
}

}  // namespace

void click_job(const Job& job, AnswerSink& answer) {
  answer_with("click", answer, [&] {
    WireReader parameters(job.parameters);
    const auto x = static_cast<std::int32_t>(parameters.u32());
    const auto y = static_cast<std::int32_t>(parameters.u32());
    const std::uint32_t action = parameters.u32();
    const bool picture = parameters.u32() != 0;
    const VariableSets sets = read_sets(parameters);

    const LoadedGauge gauge(job.module);
    for (const std::string& line : unread_variable_warnings("click", job.module, gauge.model(), sets))
      answer.error(line);
    HostModel host;
    for (const auto& [id, value] : sets) host.set(id, value);
    GaugeSession session(gauge, host);
    if (x < 0 || y < 0 || x >= session.width() || y >= session.height())
      throw UsageError("point (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the gauge (" +
                       std::to_string(session.width()) + " x " + std::to_string(session.height()) + " pixels)");

    const Hover hover = session.hover(x, y);
    const ClickResult result = session.click(x, y, action);
    const auto& areas = gauge.model().mouse_areas;
    std::string out = line("click (%d, %d) %s\n", x, y, mouse_action_name(action).c_str());
    out += line("tooltip: \"%s\"; cursor %d\n", hover.tooltip.c_str(), hover.cursor);
    if (!result.area) {
      out += "no click area answers here: nothing fired\n";
    } else {
      const Box& b = areas[*result.area].box;
      out += line("click area %zu (box %d, %d, %d, %d) fired %zu event(s)\n",
                  click_area_number(gauge.model(), *result.area), b.x, b.y, b.width, b.height, result.events.size());
    }
    const EventTable& table = host.table();
    for (const EventOutcome& e : result.events) {
      const std::string name = table.event_name(e.event);
      if (!e.known) {
        out += line("event %u value %u: unknown to the host, nothing changed\n", e.event, e.value);
        continue;
      }
      out += line("event %u value %u (%s): variable %u %s -> %s\n", e.event, e.value, name.c_str(), e.variable,
                  number(e.before).c_str(), number(e.after).c_str());
    }
    for (const auto& [id, value] : host.variables()) {
      const std::string name = table.variable_name(id);
      out += line("variable %u = %s%s\n", id, number(value).c_str(), name.empty() ? "" : ("  (" + name + ")").c_str());
    }
    answer.text(out);
    if (picture) answer.file("picture", encode_png(session.update()));
    return exit_sound;
  });
}

int run_click(const Arguments& arguments) {
  return run_verb("click", help, arguments, {.set = true, .output = true, .action = true}, &click);
}

}  // namespace gauge_host::cli
