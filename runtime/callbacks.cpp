#include "runtime/callbacks.h"

#include "runtime/linkage.h"

void fire_host_event(std::uint32_t event_id) {
  auto fire = reinterpret_cast<FireEventFn>(host_table_entry(fire_event_offset));
  if (fire != nullptr) fire(event_id, 0);  // what the host answers is not ours
}

namespace {
double value_at(const ElementHeader* element, std::size_t offset) {
  return *reinterpret_cast<const double*>(reinterpret_cast<const char*>(element) + offset);
}
}  // namespace

double GAUGE_CALL ValuePassCallback(const ElementHeader* element) {
  return value_at(element, first_value_offset);
}

double GAUGE_CALL ValuePassCallbackY(const ElementHeader* element) {
  return value_at(element, vertical_value_offset);
}

double GAUGE_CALL ClampedValueCallback(const ElementHeader* element) {
  // Ordered comparisons: NaN fails both and comes back as it went in, and a
  // value equal to a limit (including -0.0) is returned unchanged.
  const double v = value_at(element, first_value_offset);
  const double upper = v > 100.0 ? 100.0 : v;
  return upper < 0.0 ? 0.0 : upper;
}
