// The gauge model as JSON, for people and for tools that build on the
// modules (the preview, the browser panel). Field names are stable; texts
// are UTF-8, numbers that are no number (NaN, infinities) are null.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/reports/description.h"

namespace gauge_host {

// describe's report of what a module's worker answered; `module` is the
// path as the user gave it.
nlohmann::ordered_json describe_json(const std::string& module, const Description& description);

// How the host prints a JSON report: indented by two, one line at the end.
// Beyond JSON's own escapes, the characters a terminal would act on (DEL,
// C1 controls, line separators, direction marks: acts_on_terminal) are
// written \uXXXX too: still the same text to whoever parses it.
std::string json_text(const nlohmann::ordered_json& document);

}  // namespace gauge_host
