// The validator a panel builder runs over a module: everything the host
// relies on, each finding a fault (the host cannot show or drive the gauge
// as meant) or a note (worth a look, but the gauge works).
#pragma once

#include <string>
#include <vector>

#include "host/loading/loaded_gauge.h"

namespace gauge_host {

struct Finding {
  enum class Severity { fault, note };
  Severity severity = Severity::fault;
  std::string text;
};

// Loads the module and checks it; a module that does not load is one fault.
std::vector<Finding> check_module(const std::string& path);
std::vector<Finding> check_gauge(const LoadedGauge& gauge);

}  // namespace gauge_host
