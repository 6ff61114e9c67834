// The validator a panel builder runs over a module: everything the host
// relies on, each finding a fault (the host cannot show or drive the gauge
// as meant) or a note (worth a look, but the gauge works), with a stable id.
// It has two parts: what the module's file shows (file_check.h), which the
// supervisor decides from the bytes before any code runs, and what running
// the code shows (gauge_drive.h), which is the only part a worker does.
#pragma once

#include <string>
#include <vector>

#include "host/check/file_check.h"
#include "host/check/finding.h"

namespace gauge_host {

// The part that runs the module's code: loads it with the real loader and
// drives it. A module the loader or the reader of the mapped records
// refuses is one module-refused fault. An EntryRoutineException (the
// loader caught an exception in the entry routine) passes through, so that
// it counts as the crash it is.
void check_running(const std::string& path, bool drawable, const FindingSink& sink);

// Both parts, one after the other in this process, each finding to `sink`
// as it is made: the running part only when the file allows it.
void check_module(const std::string& path, const FindingSink& sink);
std::vector<Finding> check_module(const std::string& path);

}  // namespace gauge_host
