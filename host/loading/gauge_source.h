// Where a gauge's records and resources are read from: a module's file laid
// out as the loader would map it (FileGauge), or the module the loader
// mapped (LoadedGauge). The checks that need no module code read either
// through this, so the file decides them before any of its code runs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/loading/module_image.h"
#include "host/model/gauge_model.h"

namespace gauge_host {

class GaugeSource {
 public:
  virtual ~GaugeSource() = default;

  virtual const std::string& path() const = 0;
  virtual const GaugeModel& model() const = 0;
  virtual const ModuleImage& image() const = 0;

  // The raw bytes of bitmap resource `id` (bitmap_resource_type, in
  // resource_language), or nothing. Throws HostError naming the module and
  // the bitmap when the resource lies outside the image.
  std::optional<std::vector<std::uint8_t>> bitmap_resource(std::uint32_t id) const;
  // The raw bytes of the version block (version_resource_type,
  // version_resource_id), or nothing.
  std::optional<std::vector<std::uint8_t>> version_resource() const;
};

}  // namespace gauge_host
