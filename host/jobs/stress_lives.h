// Stress lives played on a module, where its code may run: each life on the
// module loaded afresh (so nothing of one life reaches the next), its calls
// made as the host makes them, and every answer held against the module's
// own earlier answers: the callbacks of a gauge keep no state, so the same
// call must answer the same within a life, across binds and releases too.
// A life that breaks that is a finding; a call that does not come back ends
// the process, and the mark sent before each life says which it was.
#pragma once

#include <functional>
#include <string>

#include "host/jobs/stress_records.h"

namespace gauge_host {

using StressMarkSink = std::function<void(const StressMark&)>;

// Plays the lives the request names on the module at `path`, sending each
// mark before its life. Throws HostError when the module does not load;
// EntryRoutineException passes through.
StressResult run_stress(const std::string& path, const StressRequest& request, const StressMarkSink& mark);

}  // namespace gauge_host
