// One verb's work on one module, as the supervisor hands it to a worker:
// the verb, the module, and the verb's own parameters in bytes only the verb
// reads (see wire.h).
#pragma once

#include <string>

#include "host/isolation/answer.h"

namespace gauge_host {

struct Job {
  std::string verb;
  std::string module;
  std::string parameters;
};

// Runs a job where the module's code may run: in a worker, or in the
// supervisor's own process when asked. Ends with answer.done().
using JobFunction = void (*)(const Job& job, AnswerSink& answer);

std::string encode_job(const Job& job);
Job decode_job(std::string_view bytes);  // throws WireError

}  // namespace gauge_host
