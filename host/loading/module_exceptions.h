// How the host lets a module's code that cannot go on pass to whoever
// supervises the module: the loader only marks stages and raises these.
#pragma once

#include <cstdint>

namespace gauge_host {

// Raised (not continuable) when a module calls a host service table entry
// gauges must not use; its one parameter is the entry's byte offset.
inline constexpr std::uint32_t forbidden_host_call_code = 0xE0474801;

// Thrown by LoadedGauge when the loader caught an exception in the module's
// entry routine: the module's code did not come back, though the process
// survived it. Not a std::exception, so that no handler of the host's own
// errors takes it for one.
struct EntryRoutineException {
  std::uint32_t code;     // the exception's code
  std::uint32_t address;  // where it happened
  std::uint32_t detail;   // its first parameter (a forbidden call's entry offset)
};

}  // namespace gauge_host
