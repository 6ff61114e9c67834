// An event a click area's callback fired through the host's fire_event, as
// the host records it.
#pragma once

#include <cstdint>

namespace gauge_host {

struct FiredEvent {
  std::uint32_t event_id = 0;
  std::uint32_t value = 0;
  bool operator==(const FiredEvent&) const = default;
};

}  // namespace gauge_host
