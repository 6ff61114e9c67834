#include "host/jobs/gauge_work.h"

#include <exception>
#include <string>

#include "host/base/host_error.h"
#include "host/jobs/usage_error.h"

namespace gauge_host::jobs {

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
  answer.done();
}

}  // namespace gauge_host::jobs
