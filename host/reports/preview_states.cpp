#include "host/reports/preview_states.h"

#include <cstdio>

namespace gauge_host {

namespace {

std::string number(double v) {
  char text[48];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

std::string assignment(std::uint32_t id, double v) { return std::to_string(id) + " = " + number(v); }

void icon_states(const ElementModel& e, const EventTable& table, std::vector<PreviewState>& states) {
  const std::uint32_t id = e.variable.id;
  const bool toggle = e.picture_count == 2 && !table.variable_name(id).empty();
  for (std::uint32_t i = 0; i < e.picture_count && i < 16; ++i) {
    std::string key = toggle ? (i == 0 ? "off" : "on") : "icon-" + std::to_string(id) + "-" + std::to_string(i);
    std::string caption = toggle ? table.variable_name(id) + (i == 0 ? " off" : " on") + " (" + assignment(id, i) + ")"
                                 : assignment(id, i);
    states.push_back({key, caption, {{id, double(i)}}});
  }
}

void slider_states(const std::vector<const ElementModel*>& sliders, const EventTable& table,
                   std::vector<PreviewState>& states) {
  if (sliders.empty()) return;
  const struct {
    const char* key;
    const char* caption;
    double share;
  } travel[] = {{"rest", "at rest", 0.0}, {"mid", "mid travel", 0.5}, {"full", "full travel", 1.0}};
  for (const auto& t : travel) {
    PreviewState state{t.key, t.caption, {}};
    std::string values;
    for (const ElementModel* e : sliders)
      for (std::uint32_t id : {e->variable.id, e->vertical_variable.id}) {
        if (id == 0 || state.variables.contains(id)) continue;
        const LeverEvents* lever = table.lever_of_variable(id);
        const double low = lever ? lever->min : 0.0, high = lever ? lever->max : 1.0;
        const double v = low + t.share * (high - low);
        state.variables[id] = v;
        values += (values.empty() ? "" : ", ") + assignment(id, v);
      }
    state.caption += " (" + values + ")";
    states.push_back(state);
  }
}

void needle_states(const ElementModel& e, std::vector<PreviewState>& states) {
  const auto& map = e.needle_map;
  if (map.empty()) return;
  const std::uint32_t id = e.variable.id;
  const std::string prefix = "needle-" + std::to_string(id) + "-";
  const double span = map.back().value - map.front().value;
  const auto add = [&](const std::string& key, const std::string& what, double v) {
    states.push_back({prefix + key, what + " (" + assignment(id, v) + ")", {{id, v}}});
  };
  if (span > 0) add("below", "below the first point", map.front().value - span / 20);
  for (std::size_t i = 0; i < map.size(); ++i) {
    add("point-" + std::to_string(i + 1), "map point " + std::to_string(i + 1), map[i].value);
    if (i + 1 < map.size())
      add("between-" + std::to_string(i + 1) + "-" + std::to_string(i + 2),
          "halfway from point " + std::to_string(i + 1) + " to " + std::to_string(i + 2),
          (map[i].value + map[i + 1].value) / 2);
  }
  if (span > 0) add("above", "above the last point", map.back().value + span / 2);
}

}  // namespace

std::vector<PreviewState> preview_states(const GaugeModel& gauge, const EventTable& table) {
  std::vector<PreviewState> states;
  std::vector<const ElementModel*> sliders;
  for (const ElementModel* e : drawing_order(gauge)) {
    if (e->kind == ElementKind::icon) icon_states(*e, table, states);
    if (e->kind == ElementKind::needle) needle_states(*e, states);
    if (e->kind == ElementKind::slider) sliders.push_back(e);
  }
  slider_states(sliders, table, states);
  if (states.empty()) states.push_back({"still", "as drawn", {}});
  return states;
}

}  // namespace gauge_host
