// An event a click area's callback fired through the host's fire_event, as
// the host records it and a worker's answer carries it.
#pragma once

#include <cstdint>

namespace gauge_host {

struct FiredEvent {
  std::uint32_t event_id = 0;
  std::uint32_t value = 0;
  template <class Io>
  void fields(Io& io) {
    io(event_id, value);
  }
};

}  // namespace gauge_host
