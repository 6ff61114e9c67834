/*
 * Looks up a job's verb by name in one table of pointers, built on the first call.
 */
#include "host/cli/verbs.h"

namespace gauge_host::cli {

const std::vector<const Verb*>& verbs() {
  static const std::vector<const Verb*> table = {&describe_verb, &render_verb, &click_verb,  &check_verb,
                                                 &preview_verb,  &bitmaps_verb, &values_verb, &interface_verb};
  return table;
}

void work(const Job& job, AnswerSink& answer) {
  for (const Verb* verb : verbs()) {
    // A verb with null work counts as unknown, so its job is refused rather than calling null.
    if (job.verb != verb->name || verb->work == nullptr) continue;
    verb->work(job, answer);
    return;
  }
  answer.error({JobError::Kind::refused, "no verb '" + job.verb + "' works on modules"});
  answer.done();
}

}  // namespace gauge_host::cli
