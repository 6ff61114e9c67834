// The worker side: the gauge-host program started by its supervisor as
// `gauge-host.exe --worker ANSWER STATUS`, the two numbers being handles it
// inherited: the pipe its answer goes to, and the block it keeps its stage
// in (see module_stage.h). It reads one job from standard input, runs it
// (jobs/verb_work.h) into answer() and then calls finish(), which stops
// the process at once: nothing of the module runs after the answer is sent.
#pragma once

#include <string>

#include "host/jobs/answer.h"
#include "host/jobs/job.h"

namespace gauge_host {

inline constexpr const char* worker_flag = "--worker";

// Whether the program was started as a worker: `--worker ANSWER STATUS`.
bool started_as_worker(int argc, char** argv);
// The worker's whole life: its job run, its answer sent; never returns.
[[noreturn]] void run_worker(char** argv);

class WorkerChannel {
 public:
  // Stops the process when the handles or the job are not what a
  // supervisor hands over.
  WorkerChannel(const std::string& answer_handle, const std::string& status_handle);
  WorkerChannel(const WorkerChannel&) = delete;
  WorkerChannel& operator=(const WorkerChannel&) = delete;

  const Job& job() const { return job_; }
  AnswerSink& answer();

  // Ends the answer (if the job did not) and the process.
  [[noreturn]] void finish();

 private:
  void confine();
  Job job_;
};

}  // namespace gauge_host
