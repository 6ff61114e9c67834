// The worker side: the gauge-host program started by its supervisor as
// `gauge-host.exe --worker ANSWER STATUS`, the two numbers being handles it
// inherited: the pipe its answer goes to, and the block it keeps its stage
// in (see module_stage.h). It reads one job from standard input, runs it,
// sends the answer as it goes and stops itself at once: nothing of the
// module runs after the answer is sent.
#pragma once

#include <string>

#include "host/isolation/job.h"

namespace gauge_host {

inline constexpr const char* worker_flag = "--worker";

using JobLookup = JobFunction (*)(const std::string& verb);

[[noreturn]] void serve_as_worker(const std::string& answer_handle, const std::string& status_handle,
                                  JobLookup find_job);

}  // namespace gauge_host
