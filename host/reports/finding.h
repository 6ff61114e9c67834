// One finding of the validator: a fault (the host cannot show or drive the
// gauge as meant) or a note (worth a look, but the gauge works), with a
// stable id. Plain data, so that workers and tools pass findings along
// without the validator itself.
#pragma once

#include <string>

namespace gauge_host {

struct Finding {
  enum class Severity { fault, note };
  Severity severity = Severity::fault;
  std::string id;  // stable, see finding_kinds() in gauge_check.h
  std::string text;
};

}  // namespace gauge_host
