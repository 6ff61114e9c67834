// A loaded gauge living in the host: built once (service_bind), updated
// before every drawing (service_update), torn down at the end
// (service_release), drawn from
// the host's variables through the module's own value callbacks, and
// answering clicks with the events its callbacks fire.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "host/draw/gauge_drawing.h"
#include "host/draw/image.h"
#include "host/simulation/host_model.h"
#include "host/loading/loaded_gauge.h"

namespace gauge_host {

// The module's bitmaps, decoded once each. A missing or malformed bitmap
// throws HostError naming the module and the id.
class ModulePictures : public PictureSource {
 public:
  explicit ModulePictures(const LoadedGauge& gauge) : gauge_(gauge) {}
  const Image& picture(std::uint32_t id) override;

 private:
  const LoadedGauge& gauge_;
  std::map<std::uint32_t, Image> decoded_;
};

struct ClickResult {
  std::optional<std::size_t> area;  // index into the mouse-area list
  std::vector<EventOutcome> events;
};

struct Hover {
  std::string tooltip;
  std::int32_t cursor = cursor_none;  // no area: the host's own pointer
  std::optional<std::size_t> area;  // index into the mouse-area list
};

class GaugeSession {
 public:
  GaugeSession(const LoadedGauge& gauge, HostModel& host);
  ~GaugeSession();
  GaugeSession(const GaugeSession&) = delete;
  GaugeSession& operator=(const GaugeSession&) = delete;

  // service_update, then the gauge drawn at the host's current variables.
  Image update();

  // The first click area in list order whose box holds the point and whose
  // flags select `action`: its callback is called and the events it fires
  // are performed on the host model. Elsewhere nothing is fired.
  ClickResult click(std::int32_t x, std::int32_t y, std::uint32_t action);

  // The gauge's tooltip and the cursor of the first click area under the point.
  Hover hover(std::int32_t x, std::int32_t y) const;

  // Size of the root picture: the gauge's size in pixels.
  int width() { return pictures_.picture(gauge_.model().root.bitmap_id).width(); }
  int height() { return pictures_.picture(gauge_.model().root.bitmap_id).height(); }

  const LoadedGauge& gauge() const { return gauge_; }
  HostModel& host() { return host_; }
  ModulePictures& pictures() { return pictures_; }

 private:
  const LoadedGauge& gauge_;
  HostModel& host_;
  ModulePictures pictures_;
};

// Values through the module's callbacks, the host's variables written first.
class CallbackValues : public ValueSource {
 public:
  CallbackValues(const LoadedGauge& gauge, const HostModel& host) : gauge_(gauge), host_(host) {}
  double value(const ElementModel& e) override;
  double vertical_value(const ElementModel& e) override;

 private:
  const LoadedGauge& gauge_;
  const HostModel& host_;
};

}  // namespace gauge_host
