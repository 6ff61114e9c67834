// The work of each verb that loads modules, as the table of verb_work.cpp
// holds it: the usual ones on a module loaded for them (gauge_work.h), the
// others on the job as given.
#pragma once

#include "host/jobs/answer.h"
#include "host/jobs/job.h"
#include "host/jobs/verb_records.h"
#include "host/loading/loaded_gauge.h"

namespace gauge_host::jobs {

Description describe_work(const LoadedGauge& gauge, const DescribeRequest& request);
RenderResult render_work(const LoadedGauge& gauge, const RenderRequest& request);
ClickResult click_work(const LoadedGauge& gauge, const ClickRequest& request);
ValuesResult values_work(const LoadedGauge& gauge, const ValuesRequest& request);
BitmapsResult bitmaps_work(const LoadedGauge& gauge, const BitmapsRequest& request);
// The module drawn in its characteristic states; loads it itself.
void preview_work(const Job& job, AnswerSink& answer);
// The fixed schedule's findings as they are made, or the stress lives the
// request names.
void check_work(const Job& job, AnswerSink& answer);

}  // namespace gauge_host::jobs
