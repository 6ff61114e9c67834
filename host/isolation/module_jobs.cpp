#include "host/isolation/module_jobs.h"

#include <chrono>

#include "host/isolation/crash_report.h"
#include "host/isolation/held_modules.h"
#include "host/isolation/in_process.h"
#include "host/isolation/interrupts.h"
#include "host/isolation/module_end.h"
#include "host/jobs/verb_work.h"

namespace gauge_host {
namespace {

// In process, each step of a job of many steps gets the time limit anew
// from its mark, as in a worker.
class StepClock : public AnswerCollector {
 public:
  explicit StepClock(const IsolationOptions& options) : options_(options) {}
  void mark(std::string bytes) override {
    AnswerCollector::mark(std::move(bytes));
    if (options_.marked_time > 0) start_time_limit(options_.time_limit);
  }

 private:
  const IsolationOptions& options_;
};

}  // namespace

void run_module_jobs(const std::vector<Job>& jobs, const IsolationOptions& options,
                     const std::function<void(std::size_t index, JobOutcome& outcome)>& each) {
  // However the jobs run, their modules stay as they are until the run ends.
  const HeldModules held(jobs);
  run_held_module_jobs(jobs, options, each);
}

void run_held_module_jobs(const std::vector<Job>& jobs, const IsolationOptions& options,
                          const std::function<void(std::size_t index, JobOutcome& outcome)>& each) {
  // An interrupt names the modules not reported.
  run_begins(jobs);
  if (!options.in_process) return run_jobs(jobs, options, each);
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    if (interrupted()) stop_interrupted_run();
    JobOutcome outcome;
    StepClock collector(options);
    const auto began = std::chrono::steady_clock::now();
    {
      InProcessModule module(options.time_limit);
      try {
        jobs::work(jobs[i], collector);
      } catch (const EntryRoutineException& entry) {
        outcome.end = end_of(entry);
      }
      if (auto changed = module.finish(); changed && !outcome.end) outcome.end = changed;
    }
    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    outcome.answer = std::move(collector.answer);
    each(i, outcome);
    modules_reported(i + 1);
  }
}

JobOutcome run_one(const Job& job, const IsolationOptions& options) {
  JobOutcome result;
  run_module_jobs({job}, options, [&](std::size_t, JobOutcome& outcome) { result = std::move(outcome); });
  return result;
}

}  // namespace gauge_host
