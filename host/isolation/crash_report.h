// When a module's code does not come back (an exception nothing handled, or
// a call of a host entry gauges must not use), the host ends in one of two
// ways. A worker records how, with the stage, in its status block and stops
// itself. A host that runs the module in its own process prints the
// module's end line and ends with exit code 3 (4 when the module ran out of
// time). Neither starts a debugger or shows a dialog.
#pragma once

#include <cstdint>

#include "host/isolation/module_end.h"
#include "host/isolation/worker_status.h"

namespace gauge_host {

// Installs the last-chance handler. A worker passes its status block, where
// the end is recorded; otherwise the end line is printed by a thread of its
// own (started here), so that a module that overflowed its stack is still
// reported.
void report_module_crashes(WorkerStatus* worker_status = nullptr);

// A host running modules in its own process: a module whose code has not
// come back `seconds` from now ends the run in one line, with exit code 4.
void start_time_limit(double seconds);
void stop_time_limit();

// Ends the process as described above.
[[noreturn]] void module_ended(const ModuleEnd& end);

// Ends this process at once with `code`, whatever its other threads do.
[[noreturn]] void end_this_process(std::uint32_t code);

}  // namespace gauge_host
