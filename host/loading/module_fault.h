// A module whose code did not come back normally from a call of the host:
// how it ended and in which stage. Thrown where the host survives it (an
// exception in the entry routine that the loader caught), recorded by a
// worker that dies of it, and rebuilt by the worker's supervisor.
#pragma once

#include <cstdint>
#include <string>

#include "host/loading/module_stage.h"
#include "host/model/host_error.h"

namespace gauge_host {

inline constexpr std::uint32_t stack_overflow_code = 0xC00000FD;

struct ModuleEnd {
  EndKind kind = EndKind::crash;
  StageMark stage;
  std::uint32_t code = 0;     // exception code, or the exit code the process ended with
  std::uint32_t address = 0;  // where the exception happened; 0 when unknown
  std::uint32_t host_entry = 0;  // bad_host_call: the entry's byte offset
  double time_limit = 0.0;       // hang: the limit in seconds
};

// Where the module was: "its service handler (service code 6)", "the
// callback of click area 1 (action left)"; `action` names the mouse action
// of a click.
std::string stage_phrase(const StageMark& stage, const std::string& action);

// How it ended and where: "crashed in the value callback of element 1:
// exception 0xC0000005 at 0x6A2C1010".
std::string describe_end(const ModuleEnd& end, const std::string& action);
// The same, the mouse action in hex.
std::string end_summary(const ModuleEnd& end);

// The part of a finding id that names the stage: "click-area".
const char* stage_id(Stage stage);

class ModuleFault : public HostError {
 public:
  ModuleFault(const std::string& module, const ModuleEnd& end)
      : HostError(module, end_summary(end)), end_(end) {}
  const ModuleEnd& end() const { return end_; }

 private:
  ModuleEnd end_;
};

}  // namespace gauge_host
