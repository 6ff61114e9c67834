// The gauge model as JSON, for people and for tools that build on the
// modules (the preview, the browser panel). Field names are stable; texts
// are UTF-8, numbers that are no number (NaN, infinities) are null.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "host/loading/loaded_gauge.h"

namespace gauge_host {

// Also asks every click area's callback once, to report the events it fires.
nlohmann::ordered_json describe_json(const LoadedGauge& gauge);

// How the host prints a JSON report: indented by two, one line at the end.
std::string json_text(const nlohmann::ordered_json& document);

}  // namespace gauge_host
