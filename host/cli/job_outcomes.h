// What the verbs share when they read their jobs' outcomes in the
// supervisor: each result decoded and checked, every line about a module
// that gave none, and where the verbs' outputs may go.
#pragma once

#include <new>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/base/host_error.h"
#include "host/isolation/supervisor.h"
#include "host/jobs/codec.h"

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
// checked (a result type may say what holds with `void check() const`,
// throwing HostError), or why there is none.
template <class Request, class Result = typename Request::Result>
std::variant<Result, Failure> result_of(const std::string& module, const JobOutcome& outcome) {
  if (outcome.end || outcome.answer.error || !outcome.answer.result || !outcome.answer.complete)
    return failure_of(Request::verb, module, outcome);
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

}  // namespace gauge_host::cli
