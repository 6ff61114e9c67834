// check's random lives (--stress N) and a life given as text
// (--stress-replay), on the supervisor's side. The lives of each module run
// in a worker of its own, a mark before each; a life that fails is shrunk
// by trying simpler lives (life_shrink.h) in fresh workers, many a worker:
// it plays them in order and stops at the first that fails, so a crash or
// hang, which ends the worker, costs one worker start per step of the
// shrinking, and its mark says which life it was. Each fault is one finding
// with the shortest life that fails the same way (the same kind of end at
// the same stage, or the same call contradicting itself) and the command
// line that repeats it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/cli/check_report.h"
#include "host/cli/verb_options.h"
#include "host/jobs/job.h"
#include "host/jobs/stress_records.h"

namespace gauge_host::cli {

// The seed given, or a fresh one.
std::uint32_t stress_seed(const StressOptions& stress);

// "stress: seed S, N lives a module (--stress-time T s)", the line check
// prints first.
std::string stress_heading(const StressOptions& stress, std::uint32_t seed);

// Runs the lives of every module whose check says its code came back from
// the fixed schedule, and adds their findings to its check, judged again
// with the run's allowances and strictness. Throws UsageError when the life given is not one
// the host could make of a module.
void add_stress_findings(std::vector<ModuleCheck>& checks, const StressOptions& stress, std::uint32_t seed,
                         const IsolationOptions& isolation, const Judging& judging);

// check's job of stress lives on `module` (its worker's request is check's).
Job stress_job(const std::string& module, const StressRequest& lives);

}  // namespace gauge_host::cli
