// The supervisor side: every job runs in a worker process of its own (the
// gauge-host program started by itself), several side by side, each in a
// job object so that stopping a worker stops everything it started. A
// worker that crashes, overflows its stack, ends before it has answered or
// does not answer within the time limit is a fault of its module, named
// with the stage the module was in; the other jobs go on.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "host/jobs/answer.h"
#include "host/jobs/answer.h"
#include "host/jobs/job.h"
#include "host/isolation/module_end.h"

namespace gauge_host {

inline constexpr double default_time_limit = 5.0;  // seconds per module
inline constexpr double longest_time_limit = 24 * 3600.0;
inline constexpr unsigned default_memory_limit_mib = 512;  // per worker
inline constexpr unsigned largest_memory_limit_mib = 1536;
// A 32-bit supervisor holds the answers of every worker at once.
inline constexpr unsigned most_workers_at_once = 8;

struct IsolationOptions {
  double time_limit = default_time_limit;  // from the worker's start to its answer
  bool in_process = false;                 // run the jobs in the supervisor's own process instead,
                                           // one after another: a crash or the time limit ends it
  unsigned side_by_side = 0;               // workers at once; 0: one per processor, at most 8 (--jobs)
  unsigned memory_limit_mib = default_memory_limit_mib;  // what one worker may commit
  // Above 0: a job of many steps, each of which gets the time limit anew
  // from the mark that starts it (see Answer::mark), the whole at most this
  // many seconds from the worker's start (the marks may be the module's).
  double marked_time = 0.0;
};

struct JobOutcome {
  Answer answer;                  // what the job handed back, whole or in part
  std::optional<ModuleEnd> end;   // set when the module's code did not come back
  std::size_t findings_left_out = 0;  // findings past the ones an answer keeps, counted
  double seconds = 0;             // from the job's start to its end, as the supervisor measured it
};

// Runs every job in a worker of its own and hands each outcome to `each` in
// the order of `jobs`, as soon as it and all before it are known. The run's
// modules are held, and the run begun for interrupts, by its caller
// (module_jobs.h).
void run_jobs(const std::vector<Job>& jobs, const IsolationOptions& options,
              const std::function<void(std::size_t index, JobOutcome& outcome)>& each);

}  // namespace gauge_host
