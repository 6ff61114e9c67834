// What every verb's work on one module shares, where the module's code
// runs (a worker, or the supervisor's own process with --in-process): the
// request decoded, the module loaded, the result or the error sent as data,
// never as text to pass on.
#pragma once

#include <functional>

#include "host/jobs/answer.h"
#include "host/jobs/codec.h"
#include "host/jobs/job.h"
#include "host/loading/loaded_gauge.h"

namespace gauge_host::jobs {

// Runs `body`, turning its errors into the answer's: a UsageError into a
// usage error, any other error into the module refused, its text without
// the module's name. An EntryRoutineException passes to whoever runs the
// job. Ends the answer.
void answer_errors(const Job& job, AnswerSink& answer, const std::function<void()>& body);

// The usual work: the request decoded, the module loaded, `Do`'s result sent.
template <class Request, typename Request::Result (*Do)(const LoadedGauge&, const Request&)>
void work_on_gauge(const Job& job, AnswerSink& answer) {
  answer_errors(job, answer, [&] {
    const Request request = decode<Request>(job.request);
    const LoadedGauge gauge(job.module);
    answer.result(encode(Do(gauge, request)));
  });
}

}  // namespace gauge_host::jobs
