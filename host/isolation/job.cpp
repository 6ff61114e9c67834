#include "host/isolation/job.h"

#include "host/isolation/wire.h"

namespace gauge_host {

std::string encode_job(const Job& job) {
  WireWriter w;
  w.text(job.verb).text(job.module).text(job.parameters);
  return w.bytes();
}

Job decode_job(std::string_view bytes) {
  WireReader r(bytes);
  Job job;
  job.verb = r.text();
  job.module = r.text();
  job.parameters = r.text();
  if (!r.at_end()) throw WireError("a job longer than its parts");
  return job;
}

}  // namespace gauge_host
