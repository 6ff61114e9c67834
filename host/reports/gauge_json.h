// The gauge model as JSON, for people and for tools that build on the
// modules (the preview, the browser panel). Field names are stable.
#pragma once

#include <string>

#include "host/loading/loaded_gauge.h"

namespace gauge_host {

// Also asks every click area's callback once, to report the events it fires.
std::string describe_json(const LoadedGauge& gauge);

}  // namespace gauge_host
