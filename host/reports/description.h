// What describe's worker answers: the gauge's model, and for each mouse
// area the events its callback fired when asked once.
#pragma once

#include <vector>

#include "host/model/fired_event.h"
#include "host/model/gauge_model.h"

namespace gauge_host {

struct Description {
  GaugeModel model;
  std::vector<std::vector<FiredEvent>> fires;
};

}  // namespace gauge_host
