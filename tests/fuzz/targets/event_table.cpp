// The panel event table from any text: refused as a HostError, or a table
// whose every event the host model performs within its rules (toggles
// between 0 and 1, levers held to their range).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/base/host_error.h"
#include "host/simulation/host_model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  gauge_host::EventTable table;
  try {
    table = gauge_host::EventTable::parse(text, "events.json");
  } catch (const gauge_host::HostError&) {
    return 0;
  }
  gauge_host::HostModel host(table);
  for (int round = 0; round < 3; ++round) {
    for (const auto& t : table.toggles()) {
      const auto outcome = host.perform(t.event);
      if (!outcome.known || !(outcome.after == 0.0 || outcome.after == 1.0)) std::abort();
      (void)table.event_name(t.event);
    }
    for (const auto& l : table.levers()) {
      for (const std::uint32_t event : {l.raise, l.lower}) {
        const auto outcome = host.perform(event);
        const auto* moved = table.lever(event);
        // A toggle listed first takes the event; otherwise the lever stays in range.
        if (moved != nullptr && table.toggle(event) == nullptr &&
            !(outcome.after >= moved->min && outcome.after <= moved->max))
          std::abort();
      }
      (void)table.variable_name(l.variable);
    }
  }
  for (const auto& r : table.readings()) (void)table.variable_name(r.variable);
  return 0;
}
