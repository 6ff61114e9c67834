/*
 * Derives a list of states from a gauge's elements, and words a state as a file-name key or a
 * caption. Icons and needles add their states element by element in drawing order, while sliders
 * are gathered first and share three states that come last. Keys and captions are made from the
 * state's own data, with the event table supplying names for captions, so neither needs the gauge.
 */
#include "host/reports/preview_states.h"

#include <algorithm>
#include <cstdio>

namespace gauge_host {

namespace {

using Kind = PreviewState::Kind;

// %g keeps six significant digits: a half reads 0.5, a third 0.333333.
std::string number(double v) {
  char text[48];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

std::string assignments(const PreviewState& state) {
  std::string text;
  for (const auto& [id, v] : state.variables) text += (text.empty() ? "" : ", ") + std::to_string(id) + " = " + number(v);
  return text;
}

void icon_states(const ElementModel& e, const EventTable& table, std::vector<PreviewState>& states) {
  const std::uint32_t id = e.variable.id;
  // Two pictures count as a switch only when the table names the variable, because the off and on
  // captions are built from that name. Otherwise they become plain icon states 0 and 1.
  const bool toggle = e.picture_count == 2 && !table.variable_name(id).empty();
  for (std::uint32_t i = 0; i < e.picture_count && i < 16; ++i) {
    const Kind kind = toggle ? (i == 0 ? Kind::off : Kind::on) : Kind::icon;
    states.push_back({kind, id, i, {{id, double(i)}}});
  }
}

void slider_states(const std::vector<const ElementModel*>& sliders, const EventTable& table,
                   std::vector<PreviewState>& states) {
  if (sliders.empty()) return;
  const struct {
    Kind kind;
    double share;
  } travel[] = {{Kind::rest, 0.0}, {Kind::mid, 0.5}, {Kind::full, 1.0}};
  for (const auto& t : travel) {
    PreviewState state{t.kind, 0, 0, {}};
    for (const ElementModel* e : sliders)
      for (std::uint32_t id : {e->variable.id, e->vertical_variable.id}) {
        const auto set = [&](const auto& pair) { return pair.first == id; };
        // Id 0 is taken as no variable. An id the state already holds is skipped, so two sliders
        // on one variable set it once.
        if (id == 0 || std::any_of(state.variables.begin(), state.variables.end(), set)) continue;
        const LeverEvents* lever = table.lever_of_variable(id);
        const double low = lever ? lever->min : 0.0, high = lever ? lever->max : 1.0;
        // A lever running from -20 to 100 rests at -20, is at 40 in mid travel and at 100 in full
        // travel.
        state.variables.emplace_back(id, low + t.share * (high - low));
      }
    states.push_back(state);
  }
}

void needle_states(const ElementModel& e, std::vector<PreviewState>& states) {
  const auto& map = e.needle_map;
  if (map.empty()) return;
  const std::uint32_t id = e.variable.id;
  const double span = map.back().value - map.front().value;
  const auto add = [&](Kind kind, std::uint32_t first, double v) { states.push_back({kind, id, first, {{id, v}}}); };
  // A one-point map has span 0, and a state beyond its end would only repeat the point's own
  // value.
  if (span > 0) add(Kind::below, 0, map.front().value - span / 20);
  for (std::size_t i = 0; i < map.size(); ++i) {
    // Points are numbered from 1. Values 0, 40 and 100 give point 1 at 0, between 1 at 20, point 2
    // at 40, between 2 at 70 and point 3 at 100.
    const auto n = static_cast<std::uint32_t>(i + 1);
    add(Kind::point, n, map[i].value);
    if (i + 1 < map.size()) add(Kind::between, n, (map[i].value + map[i + 1].value) / 2);
  }
  if (span > 0) add(Kind::above, 0, map.back().value + span / 2);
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
  // Keeps the list from being empty, since preview_section() refuses a result without pictures.
  if (states.empty()) states.push_back({Kind::still, 0, 0, {}});
  return states;
}

std::string state_key(const PreviewState& s) {
  const std::string id = std::to_string(s.variable), n = std::to_string(s.first);
  switch (s.kind) {
    case Kind::still: return "still";
    case Kind::off: return "off";
    case Kind::on: return "on";
    case Kind::icon: return "icon-" + id + "-" + n;
    case Kind::rest: return "rest";
    case Kind::mid: return "mid";
    case Kind::full: return "full";
    case Kind::below: return "needle-" + id + "-below";
    case Kind::point: return "needle-" + id + "-point-" + n;
    // The 1ull widens the sum, so the largest 32-bit `first` does not wrap round to 0.
    case Kind::between: return "needle-" + id + "-between-" + n + "-" + std::to_string(s.first + 1ull);
    case Kind::above: return "needle-" + id + "-above";
  }
  return "state";
}

std::string state_caption(const PreviewState& s, const EventTable& table) {
  const std::string values = " (" + assignments(s) + ")";
  const std::string n = std::to_string(s.first);
  switch (s.kind) {
    case Kind::still: return "as drawn";
    case Kind::off: return table.variable_name(s.variable) + " off" + values;
    case Kind::on: return table.variable_name(s.variable) + " on" + values;
    case Kind::icon: return assignments(s);
    case Kind::rest: return "at rest" + values;
    case Kind::mid: return "mid travel" + values;
    case Kind::full: return "full travel" + values;
    case Kind::below: return "below the first point" + values;
    case Kind::point: return "map point " + n + values;
    case Kind::between: return "halfway from point " + n + " to " + std::to_string(s.first + 1ull) + values;
    case Kind::above: return "above the last point" + values;
  }
  return assignments(s);
}

}  // namespace gauge_host
