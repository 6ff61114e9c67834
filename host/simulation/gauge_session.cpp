#include "host/simulation/gauge_session.h"

#include "host/base/host_error.h"
#include "host/draw/picture.h"
#include "host/loading/host_services.h"

namespace gauge_host {

// Map entries never move, so a returned reference stays good while later pictures are added. A
// failed decode stores nothing, and the next call tries again.
const Image& ModulePictures::picture(std::uint32_t id) {
  const auto found = decoded_.find(id);
  if (found != decoded_.end()) return found->second;
  const auto bytes = gauge_.bitmap_resource(id);
  if (!bytes) throw HostError(gauge_.path(), "bitmap " + bitmap_name(id) + " is missing");
  return decoded_.emplace(id, decode_picture(*bytes, gauge_.path(), id)).first->second;
}

double CallbackValues::value(const ElementModel& e) {
  return gauge_.value(e, host_.variable(e.variable.id));
}

double CallbackValues::vertical_value(const ElementModel& e) {
  return gauge_.vertical_value(e, host_.variable(e.vertical_variable.id));
}

GaugeSession::GaugeSession(const LoadedGauge& gauge, HostModel& host)
    : gauge_(gauge), host_(host), pictures_(gauge) {
  gauge_.service(service_bind);
  HostServices::instance().clear();
}

GaugeSession::~GaugeSession() {
  gauge_.service(service_release);
  HostServices::instance().clear();
}

Image GaugeSession::update() {
  gauge_.service(service_update);
  // What the service handler handed over (a variant's variable record) is
  // no event; keep it out of the next click's report.
  HostServices::instance().clear();
  CallbackValues values(gauge_, host_);
  const InStage in(gauge_.path(), {Stage::drawing});
  return draw_gauge(gauge_.model(), pictures_, values);
}

ClickResult GaugeSession::click(std::int32_t x, std::int32_t y, std::uint32_t action) {
  ClickResult result;
  const auto& areas = gauge_.model().mouse_areas;
  for (std::size_t i = 0; i < areas.size(); ++i) {
    const MouseAreaModel& area = areas[i];
    if (area.kind != MouseKind::click_area || !area.box.contains(x, y) || !(area.flags & action))
      continue;
    // Set whether or not events follow, so a click that lands but fires nothing still names its
    // area.
    result.area = i;
    for (const LoadedGauge::FiredEvent& fired : gauge_.events_fired(area, action))
      result.events.push_back(host_.perform(fired.event_id, fired.value));
    break;
  }
  return result;
}

Hover GaugeSession::hover(std::int32_t x, std::int32_t y) const {
  Hover hover;
  hover.tooltip = gauge_.model().tooltip();
  const auto& areas = gauge_.model().mouse_areas;
  // Flags are not tested here, so where areas overlap this can name one that click passes over for
  // its action.
  for (std::size_t i = 0; i < areas.size(); ++i)
    if (areas[i].kind == MouseKind::click_area && areas[i].box.contains(x, y)) {
      hover.cursor = areas[i].cursor;
      hover.area = i;
      break;
    }
  return hover;
}

}  // namespace gauge_host
