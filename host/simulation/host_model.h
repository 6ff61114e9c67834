// The host's side of the panel: its variables (doubles by id, 0 until set)
// and what its events do to them, as the panel's event table says.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gauge_host {

struct ToggleEvent {
  std::uint32_t event = 0;
  std::uint32_t variable = 0;
  std::string name;
};

struct LeverEvents {
  std::string name;
  std::uint32_t variable = 0;
  std::uint32_t raise = 0;
  std::uint32_t lower = 0;
  double min = 0.0;
  double max = 0.0;
  double step = 0.0;
};

struct Reading {
  std::string name;
  std::uint32_t variable = 0;
  std::string unit;
};

class EventTable {
 public:
  // Throws HostError naming `source` when the text is not a table.
  static EventTable parse(std::string_view json, const std::string& source);
  // The table built into the host: host/simulation/panel_events.json.
  static const EventTable& panel();

  const std::vector<ToggleEvent>& toggles() const { return toggles_; }
  const std::vector<LeverEvents>& levers() const { return levers_; }
  const std::vector<Reading>& readings() const { return readings_; }

  const ToggleEvent* toggle(std::uint32_t event) const;
  // The lever the event moves; `raises` tells which way.
  const LeverEvents* lever(std::uint32_t event, bool* raises = nullptr) const;
  const LeverEvents* lever_of_variable(std::uint32_t variable) const;
  // What the table calls an event or a variable, empty when it does not know it.
  std::string event_name(std::uint32_t event) const;
  std::string variable_name(std::uint32_t variable) const;

 private:
  std::vector<ToggleEvent> toggles_;
  std::vector<LeverEvents> levers_;
  std::vector<Reading> readings_;
};

// One event the host performed, and what it did.
struct EventOutcome {
  std::uint32_t event = 0;
  std::uint32_t value = 0;  // the value fired with the event
  bool known = false;       // an event the table does not know changes nothing
  std::uint32_t variable = 0;
  double before = 0.0;
  double after = 0.0;
};

class HostModel {
 public:
  explicit HostModel(const EventTable& table = EventTable::panel()) : table_(&table) {}

  double variable(std::uint32_t id) const;
  void set(std::uint32_t id, double value) { variables_[id] = value; }
  // Every variable set so far, by id.
  const std::map<std::uint32_t, double>& variables() const { return variables_; }

  EventOutcome perform(std::uint32_t event, std::uint32_t value = 0);
  // Every event performed, known or not, in order.
  const std::vector<EventOutcome>& history() const { return history_; }

  const EventTable& table() const { return *table_; }

 private:
  const EventTable* table_;
  std::map<std::uint32_t, double> variables_;
  std::vector<EventOutcome> history_;
};

}  // namespace gauge_host
