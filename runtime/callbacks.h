// The callbacks that gauge records name, and the element-chain utilities.
//
// Every click area, every element and each axis of a slider names a callback
// instance of its own, so that a host can tell them apart by address. A click
// callback is told apart by the event id it carries; a value callback by the
// element record that names it (`Element`), which it does not otherwise use:
// it reads the element the host hands it. Instances of one kind and form
// have the same body, so the compiler is told not to fold them into one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/records.h"

// Fires `event_id` with value 0 through the host's fire_event entry.
void fire_host_event(std::uint32_t event_id);

// The event id lives in the callback, not in the record. Both arguments are
// the host's and are not looked at.
template <std::uint32_t EventId>
std::uint32_t GAUGE_CALL ClickEventCallback(std::uint32_t, std::uint32_t) {
  fire_host_event(EventId);
  return 0;
}

namespace callback_detail {
inline double value_at(const ElementHeader* element, std::size_t offset) {
  return *reinterpret_cast<const double*>(reinterpret_cast<const char*>(element) + offset);
}
}  // namespace callback_detail

// The value of the element's first VariableRecord (icon, needle, slider x).
template <auto* Element>
[[gnu::no_icf]] double GAUGE_CALL ValuePassCallback(const ElementHeader* element) {
  return callback_detail::value_at(element, first_value_offset);
}

// The value of a slider's vertical VariableRecord.
template <auto* Element>
[[gnu::no_icf]] double GAUGE_CALL ValuePassCallbackY(const ElementHeader* element) {
  return callback_detail::value_at(element, vertical_value_offset);
}

// The first value limited to clamped_value_low..clamped_value_high. Ordered
// comparisons: NaN fails both and comes back as it went in, and a value
// equal to a limit (including -0.0) is returned unchanged.
template <auto* Element>
[[gnu::no_icf]] double GAUGE_CALL ClampedValueCallback(const ElementHeader* element) {
  const double v = callback_detail::value_at(element, first_value_offset);
  const double upper = v > clamped_value_high ? clamped_value_high : v;
  return upper < clamped_value_low ? clamped_value_low : upper;
}

// Walk `steps` times along the first entry of each next-element list.
ElementHeader* element_at(ElementHeader* start, std::uint32_t steps);
void element_set_flags(ElementHeader* start, std::uint32_t steps, std::uint32_t mask);
void element_clear_flags(ElementHeader* start, std::uint32_t steps, std::uint32_t mask);
