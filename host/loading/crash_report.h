// When a module's code does not come back (an exception nothing handled, or
// a call of a host entry gauges must not use), the host ends in one of two
// ways. A worker records how, with the stage, where its supervisor reads it,
// and stops itself. A host that runs the module in its own process prints
// one line naming the module and ends with exit code 3 (4 when the module
// ran out of time). Neither starts a debugger or shows a dialog.
#pragma once

#include <string>

#include "host/loading/module_fault.h"

namespace gauge_host {

// Prints the one line of a host running modules in its own process;
// `module` is null when no module was current.
using EndPrinter = void (*)(const std::string* module, const ModuleEnd& end);

// Installs the last-chance handler. A printer is run on a thread of its own
// (started here), so that a module that overflowed its stack is still
// reported; a worker, which records instead of printing, needs none.
void report_module_crashes(EndPrinter print = nullptr);

// A host running modules in its own process: a module whose code has not
// come back `seconds` from now ends the run in one line, with exit code 4.
// Needs the printer's thread; without it there is no limit.
void start_time_limit(double seconds);
void stop_time_limit();

// Ends the process as described above.
[[noreturn]] void module_ended(const ModuleEnd& end);

}  // namespace gauge_host
