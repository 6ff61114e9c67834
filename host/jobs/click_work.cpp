#include <string>

#include "host/jobs/usage_error.h"
#include "host/jobs/verb_works.h"
#include "host/simulation/gauge_session.h"

namespace gauge_host::jobs {

ClickResult click_work(const LoadedGauge& gauge, const ClickRequest& request) {
  HostModel host;
  for (const auto& [id, value] : request.sets) host.set(id, value);
  GaugeSession session(gauge, host);
  const std::int32_t x = request.x, y = request.y;
  if (x < 0 || y < 0 || x >= session.width() || y >= session.height())
    throw UsageError("point (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the gauge (" +
                     std::to_string(session.width()) + " x " + std::to_string(session.height()) + " pixels)");

  ClickResult result;
  result.variables_read = variables_read(gauge.model());
  const Hover hover = session.hover(x, y);
  result.tooltip = hover.tooltip;
  result.cursor = hover.cursor;
  const gauge_host::ClickResult clicked = session.click(x, y, request.action);
  if (clicked.area) {
    result.area = ClickedArea{static_cast<std::uint32_t>(click_area_number(gauge.model(), *clicked.area)),
                              gauge.model().mouse_areas[*clicked.area].box};
  }
  result.events = clicked.events;
  for (const auto& [id, value] : host.variables()) result.variables.emplace_back(id, value);
  if (request.picture) result.picture = picture_record(session.update());
  return result;
}

}  // namespace gauge_host::jobs
