#include "host/jobs/verb_works.h"

namespace gauge_host::jobs {

// Every click area's callback asked once, for the events it fires.
Description describe_work(const LoadedGauge& gauge, const DescribeRequest&) {
  Description description{gauge.model(), {}};
  for (const MouseAreaModel& a : gauge.model().mouse_areas) {
    std::vector<FiredEvent>& fires = description.fires.emplace_back();
    if (a.kind != MouseKind::click_area) continue;
    fires = gauge.events_fired(a, 0);
  }
  return description;
}

}  // namespace gauge_host::jobs
