#include "host/jobs/verb_works.h"
#include "host/simulation/gauge_session.h"

namespace gauge_host::jobs {

RenderResult render_work(const LoadedGauge& gauge, const RenderRequest& request) {
  HostModel host;
  for (const auto& [id, value] : request.sets) host.set(id, value);
  GaugeSession session(gauge, host);
  return {variables_read(gauge.model()), picture_record(session.update())};
}

}  // namespace gauge_host::jobs
