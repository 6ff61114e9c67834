#include "host/cli/module_jobs.h"

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>

#include "host/cli/verb_options.h"
#include "host/cli/verbs.h"
#include "host/isolation/crash_report.h"
#include "host/isolation/held_modules.h"
#include "host/isolation/in_process.h"
#include "host/isolation/interrupts.h"
#include "host/isolation/module_end.h"
#include "host/base/exit_codes.h"
#include "host/base/printable_text.h"
#include "host/output/same_file.h"

namespace gauge_host::cli {

void answer_errors(const Job& job, AnswerSink& answer, const std::function<void()>& body) {
  try {
    body();
  } catch (const UsageError& error) {
    answer.error({JobError::Kind::usage, error.what()});
  } catch (const HostError& error) {
    // The supervisor names the module itself; a message about another file
    // keeps that file's name.
    const bool about_module = error.file().empty() || error.file() == job.module;
    answer.error({JobError::Kind::refused, about_module ? error.fault() : error.what()});
  } catch (const std::exception& error) {
    answer.error({JobError::Kind::refused, std::string("the host failed on it: ") + error.what()});
  }
  // Reached after success and after each error caught above, but not when another exception passes
  // through. result_of takes no result from an answer that is not complete.
  answer.done();
}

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
  if (!options.in_process) return run_jobs(jobs, options, each);
  const HeldModules held(jobs);
  run_begins(jobs);
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    if (interrupted()) stop_interrupted_run();
    JobOutcome outcome;
    StepClock collector(options);
    const auto began = std::chrono::steady_clock::now();
    {
      InProcessModule module(options.time_limit);
      try {
        work(jobs[i], collector);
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

Failure failure_of(const char* verb, const std::string& module, const JobOutcome& outcome) {
  // An end outranks whatever was answered before it: a module that sent an error and then crashed
  // is reported as crashed.
  if (outcome.end) return {end_line(&module, *outcome.end), exit_code_of(*outcome.end)};
  if (const auto& error = outcome.answer.error) {
    if (error->kind == JobError::Kind::usage)
      return {usage_line(verb, printable(error->text)), exit_usage};
    return {"gauge-host: " + module + ": " + printable(error->text), exit_fault};
  }
  return malformed(module, "no result");
}

Failure malformed(const std::string& module, const std::string& why) {
  return {"gauge-host: " + module + ": its worker's answer is malformed (" + printable(why) + ")", exit_fault};
}

Failure too_large(const std::string& module) {
  ModuleEnd end;
  end.kind = EndKind::answer_too_large;
  end.stage.stage = Stage::host;
  return {end_line(&module, end), exit_code_of(end)};
}

int print_failure(const Failure& failure) {
  std::fflush(stdout);
  // The line names a module as it was given, which may hold any character.
  std::fprintf(stderr, "%s\n", printable(failure.line).c_str());
  return failure.code;
}

void refuse_outputs_over_modules(const std::vector<std::string>& outputs, const std::vector<std::string>& modules) {
  for (const std::string& output : outputs)
    for (const std::string& module : modules)
      if (same_file(output, module))
        throw HostError(output, "cannot be written: it is the module " + module + ", an input of this run");
}

int write_standard_output(std::string_view bytes) {
  // Text already buffered must go out before the mode changes. In text mode each line feed byte
  // inside a PNG would gain a carriage return.
  std::fflush(stdout);
  _setmode(_fileno(stdout), _O_BINARY);
  // fwrite may only fill the buffer, so a full disk can first show in fflush; both must succeed.
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0;
  if (written) return exit_sound;
  std::fprintf(stderr, "gauge-host: standard output: cannot be written: %s\n", std::strerror(errno));
  return exit_fault;
}

}  // namespace gauge_host::cli
