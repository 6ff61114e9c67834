// What the verbs share when they run their work on modules: the work's
// side (a request decoded, its result or error sent as data) and the
// supervisor's (the jobs run, each result decoded and checked, every line
// about a module that gave none).
#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/isolation/codec.h"
#include "host/isolation/supervisor.h"
#include "host/loading/loaded_gauge.h"
#include "host/base/host_error.h"

namespace gauge_host::cli {

// --- Where the module's code runs ---

// Runs `body`, turning its errors into the answer's: a UsageError into a
// usage error, any other error into the module refused, its text without
// the module's name. An EntryRoutineException passes to whoever runs the
// job. Ends the answer.
void answer_errors(const Job& job, AnswerSink& answer, const std::function<void()>& body);

// The usual work: the request decoded, the module loaded, `Do`'s result sent.
template <class Request, class Result, Result (*Do)(const LoadedGauge&, const Request&)>
void work_on_gauge(const Job& job, AnswerSink& answer) {
  answer_errors(job, answer, [&] {
    const Request request = decode<Request>(job.request);
    const LoadedGauge gauge(job.module);
    answer.result(encode(Do(gauge, request)));
  });
}

// --- In the supervisor ---

// Runs every job, each in a worker of its own, or here one after another
// with --in-process; hands each outcome to `each` in the order of `jobs`.
void run_module_jobs(const std::vector<Job>& jobs, const IsolationOptions& options,
                     const std::function<void(std::size_t index, JobOutcome& outcome)>& each);
JobOutcome run_one(const Job& job, const IsolationOptions& options);

// Why a module gave no result: its one line for standard error (module
// text escaped) and the exit code it stands for.
struct Failure {
  std::string line;
  int code;
};

// The failure of an outcome without a result: its module's end, its error,
// or no answer at all.
Failure failure_of(const char* verb, const std::string& module, const JobOutcome& outcome);
// A result that came but does not hold together: the module's worker (and
// so perhaps the module's code) answered nonsense.
Failure malformed(const std::string& module, const std::string& why);
// A result that would take more memory decoded than the host gives one
// answer, or more than it could find: the module's answer-too-large.
Failure too_large(const std::string& module);

// The outcome's result, decoded and checked (a result type may say what
// holds with `void check() const`, throwing HostError), or why there is none.
template <class Result>
std::variant<Result, Failure> result_of(const char* verb, const std::string& module, const JobOutcome& outcome) {
  if (outcome.end || outcome.answer.error || !outcome.answer.result || !outcome.answer.complete)
    return failure_of(verb, module, outcome);
  try {
    Result result = decode<Result>(*outcome.answer.result);
    if constexpr (requires { result.check(); }) result.check();
    return result;
  } catch (const DecodedTooLarge&) {
    return too_large(module);
  } catch (const std::bad_alloc&) {
    return too_large(module);
  } catch (const WireError& error) {
    return malformed(module, error.what());
  } catch (const HostError& error) {
    return malformed(module, error.what());
  }
}

// Prints the failure's line on standard error, after what went to
// standard output so far, and returns its exit code.
int print_failure(const Failure& failure);

// `bytes` (a picture) as the whole of standard output, unchanged by line-end
// translation; the exit code: sound, or a fault with its line when standard
// output cannot take them (a closed pipe, a full disk).
int write_standard_output(std::string_view bytes);

// The highest code wins: a timeout over a crash over a fault.
inline int worst(int a, int b) { return a > b ? a : b; }

// Where a verb's outputs go: refused before anything runs when one of them
// is one of the run's modules (the same file however its path is written).
void refuse_outputs_over_modules(const std::vector<std::string>& outputs, const std::vector<std::string>& modules);

}  // namespace gauge_host::cli
