#include "host/jobs/verb_work.h"

#include <string>

#include "host/jobs/gauge_work.h"
#include "host/jobs/verb_works.h"

namespace gauge_host::jobs {
namespace {

struct VerbWork {
  const char* verb;
  void (*work)(const Job& job, AnswerSink& answer);
};

const VerbWork works[] = {
    {DescribeRequest::verb, &work_on_gauge<DescribeRequest, &describe_work>},
    {RenderRequest::verb, &work_on_gauge<RenderRequest, &render_work>},
    {ClickRequest::verb, &work_on_gauge<ClickRequest, &click_work>},
    {ValuesRequest::verb, &work_on_gauge<ValuesRequest, &values_work>},
    {BitmapsRequest::verb, &work_on_gauge<BitmapsRequest, &bitmaps_work>},
    {PreviewRequest::verb, &preview_work},
    {CheckRequest::verb, &check_work},
};

}  // namespace

void work(const Job& job, AnswerSink& answer) {
  for (const VerbWork& w : works) {
    if (job.verb != w.verb) continue;
    w.work(job, answer);
    return;
  }
  answer.error({JobError::Kind::refused, "no verb '" + job.verb + "' works on modules"});
  answer.done();
}

}  // namespace gauge_host::jobs
