// The characteristic states of a gauge that a preview shows: each icon
// picture, the levers at rest, mid travel and full travel, and every needle
// at each map point, halfway between neighbours, and beyond both ends.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/model/gauge_model.h"
#include "host/simulation/host_model.h"

namespace gauge_host {

struct PreviewState {
  std::string key;      // file-name part: "off", "mid", "needle-390-point-2"
  std::string caption;  // what a person reads under the picture
  std::map<std::uint32_t, double> variables;
};

// A lever variable's travel comes from the event table; a slider variable the
// table does not know is shown at 0 and 1. Needles go below their first point
// by a twentieth of the map's span and above their last by half of it (for a
// 0 to 100 dial: -5 and 150).
std::vector<PreviewState> preview_states(const GaugeModel& gauge, const EventTable& table);

}  // namespace gauge_host
