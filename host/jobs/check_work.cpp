#include "host/check/gauge_check.h"
#include "host/jobs/gauge_work.h"
#include "host/jobs/stress_lives.h"
#include "host/jobs/verb_works.h"

namespace gauge_host::jobs {

// Findings go as they are made, so that those before a crash are kept;
// stress lives send a mark before each life, then their result.
void check_work(const Job& job, AnswerSink& answer) {
  answer_errors(job, answer, [&] {
    const CheckRequest request = decode<CheckRequest>(job.request);
    if (request.stress) {
      const StressResult result =
          run_stress(job.module, *request.stress, [&](const StressMark& mark) { answer.mark(encode(mark)); });
      return answer.result(encode(result));
    }
    check_running(job.module, request.drawable, [&](const Finding& f) { answer.finding(f); });
  });
}

}  // namespace gauge_host::jobs
