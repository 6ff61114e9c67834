// The callbacks that gauge records name, and the element-chain utilities.
#pragma once

#include <cstdint>

#include "runtime/records.h"

// Fires `event_id` with value 0 through the host's fire_event entry.
void fire_host_event(std::uint32_t event_id);

// One instance per click area: the event id lives in the callback, not in the
// record. Both arguments are the host's and are not looked at.
template <std::uint32_t EventId>
std::uint32_t GAUGE_CALL ClickEventCallback(std::uint32_t, std::uint32_t) {
  fire_host_event(EventId);
  return 0;
}

// The value of the element's first VariableRecord (icon, needle, slider x).
double GAUGE_CALL ValuePassCallback(const ElementHeader* element);
// The value of a slider's vertical VariableRecord.
double GAUGE_CALL ValuePassCallbackY(const ElementHeader* element);
// The first value limited to 0..100; NaN passes through unchanged.
double GAUGE_CALL ClampedValueCallback(const ElementHeader* element);

// Walk `steps` times along the first entry of each next-element list.
ElementHeader* element_at(ElementHeader* start, std::uint32_t steps);
void element_set_flags(ElementHeader* start, std::uint32_t steps, std::uint32_t mask);
void element_clear_flags(ElementHeader* start, std::uint32_t steps, std::uint32_t mask);
