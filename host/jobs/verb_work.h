// Each verb's work on one module, picked by the verb its job names: what a
// worker runs, and the supervisor's own process with --in-process.
#pragma once

#include "host/jobs/answer.h"
#include "host/jobs/job.h"

namespace gauge_host::jobs {

// Runs the job into `answer`; a verb that works on no module is an error
// answer. An EntryRoutineException passes to the caller.
void work(const Job& job, AnswerSink& answer);

}  // namespace gauge_host::jobs
