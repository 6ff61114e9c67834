// A module read from its file's bytes alone: nothing loaded, nothing of it
// run. The image is laid out as the loader maps it, at the file's preferred
// base and without relocations, and read by the same reader the running host
// uses. What the supervisor checks a module's file by (FileGauge), and the
// fuzz targets; portable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/loading/gauge_source.h"
#include "host/loading/image_layout.h"
#include "host/loading/module_image.h"
#include "host/model/gauge_model.h"

namespace gauge_host {

class ModuleBytes : public GaugeSource {
 public:
  // Throws HostError naming `path` when the bytes are no 32-bit DLL. The
  // bytes are copied as laid out: they need not outlive this.
  ModuleBytes(const std::uint8_t* file, std::size_t size, const std::string& path);
  ModuleBytes(const ModuleBytes&) = delete;
  ModuleBytes& operator=(const ModuleBytes&) = delete;

  const std::string& path() const override { return image_.path(); }
  const ModuleImage& image() const override { return image_; }
  // The gauge's records, as LoadedGauge reads them, read once; throws
  // HostError.
  const GaugeModel& model() const override;

 private:
  ImageLayout layout_;
  std::vector<std::uint8_t> mapped_;
  ModuleImage image_;
  mutable std::optional<GaugeModel> model_;
};

}  // namespace gauge_host
