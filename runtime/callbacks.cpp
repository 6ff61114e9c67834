#include "runtime/callbacks.h"

#include "runtime/linkage.h"

void fire_host_event(std::uint32_t event_id) {
  auto fire = reinterpret_cast<FireEventFn>(host_table_entry(fire_event_offset));
  if (fire != nullptr) fire(event_id, 0);  // what the host answers is not ours
}
