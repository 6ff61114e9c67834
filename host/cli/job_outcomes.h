// What the verbs share when they read their jobs' outcomes in the
// supervisor: each result decoded and checked, every line about a module
// that gave none or ignored a --set, and a verb's one job run and answered.
#pragma once

#include <cstdint>
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "host/base/host_error.h"
#include "host/isolation/module_jobs.h"
#include "host/isolation/supervisor.h"
#include "host/jobs/codec.h"
#include "host/jobs/verb_records.h"

namespace gauge_host::cli {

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

// The result of a job of `Request` (its Request::Result), decoded and
// checked, or why there is none. A result type may say what holds of it
// with `void check() const`, and what holds of it as the answer to
// `request` with `void check(const Request&) const`, each throwing
// HostError.
template <class Request, class Result = typename Request::Result>
std::variant<Result, Failure> result_of(const std::string& module, const JobOutcome& outcome,
                                        const Request& request = {}) {
  if (outcome.end || outcome.answer.error || !outcome.answer.result || !outcome.answer.complete)
    return failure_of(Request::verb, module, outcome);
  try {
    Result result = decode<Result>(*outcome.answer.result);
    if constexpr (requires { result.check(); }) result.check();
    if constexpr (requires { result.check(request); }) result.check(request);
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

// One warning line (for stderr) for each variable of --set that the gauge
// reads not at all (a typo, most likely), naming those it does read
// (`read`, as its worker says). The run goes on.
std::vector<std::string> unread_variable_warnings(const char* verb, const std::string& module,
                                                  const std::vector<std::uint32_t>& read,
                                                  const jobs::VariableSets& sets);

// Prints the failure's line on standard error, after what went to
// standard output so far, and returns its exit code.
int print_failure(const Failure& failure);

// The result of a verb's one job, or the exit code of the module's
// failure, whose line is printed already.
template <class Result>
class Answered {
 public:
  explicit Answered(Result result) : result_(std::move(result)) {}
  explicit Answered(int failure_code) : failure_code_(failure_code) {}
  explicit operator bool() const { return result_.has_value(); }
  const Result& operator*() const { return *result_; }
  const Result* operator->() const { return &*result_; }
  int failure_code() const { return failure_code_; }

 private:
  std::optional<Result> result_;
  int failure_code_ = 0;
};

// A verb's one job: `request` on `module`, run in isolation, its result
// checked, with a warning printed for each --set the gauge does not read;
// or the module's failure printed.
template <class Request, class Result = typename Request::Result>
Answered<Result> answer_of(const std::string& module, const Request& request, const IsolationOptions& isolation) {
  const JobOutcome outcome = run_one(jobs::job_for(module, request), isolation);
  auto result = result_of(module, outcome, request);
  if (const Failure* failure = std::get_if<Failure>(&result)) return Answered<Result>(print_failure(*failure));
  Answered<Result> answered(std::get<Result>(std::move(result)));
  if constexpr (requires { request.sets; answered->variables_read; }) {
    for (const std::string& warning : unread_variable_warnings(Request::verb, module, answered->variables_read,
                                                               request.sets))
      std::fprintf(stderr, "%s\n", warning.c_str());
  }
  return answered;
}

// The highest code wins: a timeout over a crash over a fault.
inline int worst(int a, int b) { return a > b ? a : b; }

}  // namespace gauge_host::cli
