// Every job of a run, each in a worker of its own (supervisor.h), or with
// --in-process here one after another, each under its time limit and with
// what it changed put back after it (in_process.h).
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "host/isolation/supervisor.h"
#include "host/jobs/job.h"

namespace gauge_host {

// Hands each outcome to `each` in the order of `jobs`, their modules held
// (held_modules.h) while they run.
void run_module_jobs(const std::vector<Job>& jobs, const IsolationOptions& options,
                     const std::function<void(std::size_t index, JobOutcome& outcome)>& each);
// The same for a caller that holds the jobs' modules itself, from before
// it read them (check, whose files are read here first).
void run_held_module_jobs(const std::vector<Job>& jobs, const IsolationOptions& options,
                          const std::function<void(std::size_t index, JobOutcome& outcome)>& each);
JobOutcome run_one(const Job& job, const IsolationOptions& options);

}  // namespace gauge_host
