// When a module's code does not come back (an exception nothing handled, or
// a call of a host entry gauges must not use), the host ends in one of two
// ways. A worker records how, with the stage, where its supervisor reads it,
// and stops itself. A host that runs the module in its own process prints
// one line naming the module and ends with exit code 3. Neither starts a
// debugger or shows a dialog.
#pragma once

#include <string>

#include "host/loading/module_fault.h"

namespace gauge_host {

// Prints the one line of a host running modules in its own process;
// `module` is null when no module was current.
using EndPrinter = void (*)(const std::string* module, const ModuleEnd& end);

// Installs the last-chance handler. Without a printer the line names how
// the module ended but not the stage.
void report_module_crashes(EndPrinter print = nullptr);

// Ends the process as described above.
[[noreturn]] void module_ended(const ModuleEnd& end);

}  // namespace gauge_host
