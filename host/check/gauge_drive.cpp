#include "host/check/gauge_drive.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "host/base/host_error.h"
#include "host/simulation/gauge_session.h"
#include "runtime/records.h"

namespace gauge_host {

namespace {

constexpr std::size_t most_telling_values = 16;

class GaugeDrive {
 public:
  GaugeDrive(const LoadedGauge& gauge, bool drawable, const FindingSink& sink)
      : gauge_(gauge), sink_(sink), drawable_(drawable) {}

  void run() {
    const GaugeModel& m = gauge_.model();
    gauge_.startup();
    {
      HostModel host;
      GaugeSession session(gauge_, host);  // service code 4
      const auto order = drawing_order(m);
      for (const double v : telling_values(m)) {
        for (const ElementModel* e : order) {
          host.set(e->variable.id, v);
          if (e->kind == ElementKind::slider) host.set(e->vertical_variable.id, v);
        }
        if (drawable_) {
          try {
            session.update();
          } catch (const HostError& error) {
            find(FindingId::drawing_failed,
                 "cannot draw the gauge at value " + value_text(v) + ": " + error.text_without(gauge_.path()));
            drawable_ = false;
          }
          continue;
        }
        // Pictures the host cannot draw: the callbacks all the same.
        gauge_.service(service_update);
        for (const ElementModel* e : order) {
          if (e->value_callback_rva != 0) gauge_.value(*e, v);
          if (e->kind == ElementKind::slider && e->vertical_callback_rva != 0) gauge_.vertical_value(*e, v);
        }
      }
      for (const MouseAreaModel& area : m.mouse_areas) {
        if (area.kind != MouseKind::click_area || area.callback_rva == 0) continue;
        for (std::uint32_t bit = 1u << 31; bit != 0; bit >>= 1)
          if (area.flags & bit) gauge_.events_fired(area, bit);
      }
    }  // service code 12
    gauge_.shutdown();
  }

 private:
  static std::string value_text(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
  }

  void find(FindingId id, const std::string& text) { sink_({id, text}); }

  const LoadedGauge& gauge_;
  const FindingSink& sink_;
  bool drawable_;
};

}  // namespace

void drive_gauge(const LoadedGauge& gauge, bool drawable, const FindingSink& sink) {
  GaugeDrive(gauge, drawable, sink).run();
}

std::vector<double> telling_values(const GaugeModel& gauge) {
  std::vector<double> values = {0.0};
  const EventTable& table = EventTable::panel();
  for (const ElementModel* e : drawing_order(gauge)) {
    if (e->kind == ElementKind::needle && !e->needle_map.empty()) {
      values.push_back(e->needle_map.front().value);
      values.push_back(e->needle_map.back().value);
    } else if (e->kind == ElementKind::icon && e->picture_count > 0) {
      values.push_back(e->picture_count - 1.0);
    } else if (e->kind == ElementKind::slider) {
      if (const LeverEvents* lever = table.lever_of_variable(e->vertical_variable.id)) {
        values.push_back(lever->min);
        values.push_back(lever->max);
      }
    }
  }
  std::vector<double> telling;
  for (const double v : values)
    if (std::isfinite(v) && std::find(telling.begin(), telling.end(), v) == telling.end() &&
        telling.size() < most_telling_values - 1)
      telling.push_back(v);
  telling.push_back(std::numeric_limits<double>::quiet_NaN());
  return telling;
}

}  // namespace gauge_host
