#include "host/simulation/host_model.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "host/base/host_error.h"

namespace gauge_host {

extern const char panel_events_json[];  // generated from host/simulation/panel_events.json

namespace {

using nlohmann::json;

// Refuses negative, fractional and text ids with a json exception, so that parse reports them the
// same way as a missing key.
std::uint32_t id_field(const json& item, const char* key) {
  const json& v = item.at(key);
  if (!v.is_number_unsigned()) throw json::type_error::create(302, std::string(key) + " must be an id", &v);
  return v.get<std::uint32_t>();
}

}  // namespace

EventTable EventTable::parse(std::string_view text, const std::string& source) {
  EventTable table;
  try {
    const json doc = json::parse(text);
    for (const json& t : doc.at("toggles"))
      table.toggles_.push_back({id_field(t, "event"), id_field(t, "variable"), t.at("name").get<std::string>()});
    for (const json& l : doc.at("levers")) {
      LeverEvents lever{l.at("name").get<std::string>(), id_field(l, "variable"), id_field(l, "raise"),
                        id_field(l, "lower"), l.at("min").get<double>(), l.at("max").get<double>(),
                        l.at("step").get<double>()};
      // std::clamp in perform needs min not above max, and a positive step keeps raise moving up
      // and lower moving down.
      if (!(lever.min < lever.max) || !(lever.step > 0))
        throw HostError(source, "lever " + lever.name + " needs min < max and a positive step");
      table.levers_.push_back(lever);
    }
    // Readings may be left out, while a table without toggles or levers is refused.
    for (const json& r : doc.value("readings", json::array()))
      table.readings_.push_back({r.at("name").get<std::string>(), id_field(r, "variable"),
                                 r.value("unit", std::string())});
  } catch (const json::exception& e) {
    throw HostError(source, std::string("not an event table: ") + e.what());
  }
  return table;
}

// Parsed at the first call and kept until the program ends, so a HostModel can hold a plain
// pointer to it.
const EventTable& EventTable::panel() {
  static const EventTable table = parse(panel_events_json, "panel_events.json");
  return table;
}

const ToggleEvent* EventTable::toggle(std::uint32_t event) const {
  for (const auto& t : toggles_)
    if (t.event == event) return &t;
  return nullptr;
}

// `raises` is written only when a lever is found. An event listed as both raise and lower counts
// as raise.
const LeverEvents* EventTable::lever(std::uint32_t event, bool* raises) const {
  for (const auto& l : levers_)
    if (l.raise == event || l.lower == event) {
      if (raises) *raises = l.raise == event;
      return &l;
    }
  return nullptr;
}

const LeverEvents* EventTable::lever_of_variable(std::uint32_t variable) const {
  for (const auto& l : levers_)
    if (l.variable == variable) return &l;
  return nullptr;
}

// Looks in the same order as perform, so the name fits what the event does.
std::string EventTable::event_name(std::uint32_t event) const {
  if (const auto* t = toggle(event)) return t->name + " toggle";
  bool raises = false;
  if (const auto* l = lever(event, &raises)) return l->name + (raises ? " up" : " down");
  return {};
}

std::string EventTable::variable_name(std::uint32_t variable) const {
  for (const auto& t : toggles_)
    if (t.variable == variable) return t.name;
  if (const auto* l = lever_of_variable(variable)) return l->name;
  for (const auto& r : readings_)
    if (r.variable == variable) return r.name;
  return {};
}

double HostModel::variable(std::uint32_t id) const {
  const auto it = variables_.find(id);
  return it == variables_.end() ? 0.0 : it->second;
}

// The fired value is recorded but does not affect the change.
EventOutcome HostModel::perform(std::uint32_t event, std::uint32_t value) {
  EventOutcome outcome{event, value};
  bool raises = false;
  if (const ToggleEvent* t = table_->toggle(event)) {
    outcome.known = true;
    outcome.variable = t->variable;
    outcome.before = variable(t->variable);
    // Anything but 0 counts as on, so a stray value still toggles to off.
    outcome.after = outcome.before != 0.0 ? 0.0 : 1.0;
  } else if (const LeverEvents* l = table_->lever(event, &raises)) {
    outcome.known = true;
    outcome.variable = l->variable;
    outcome.before = variable(l->variable);
    const double moved = outcome.before + (raises ? l->step : -l->step);
    // With limits 0 to 100 and step 30, a raise from 90 gives 120, held to 100. A variable never
    // set starts from 0, so with a minimum of 20 and step 5 the first move either way lands on 20.
    outcome.after = std::clamp(moved, l->min, l->max);
  }
  // An unknown event must not reach set, since its variable is still the default 0, but it does
  // enter the history.
  if (outcome.known) set(outcome.variable, outcome.after);
  history_.push_back(outcome);
  return outcome;
}

}  // namespace gauge_host
