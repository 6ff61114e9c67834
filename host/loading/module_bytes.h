// A module read from its file's bytes alone: nothing loaded, nothing of it
// run. The image is laid out as the loader maps it, at the file's preferred
// base and without relocations, and read by the same reader the running host
// uses. For tools and the fuzz targets; portable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/loading/image_layout.h"
#include "host/loading/module_image.h"
#include "host/model/gauge_model.h"

namespace gauge_host {

class ModuleBytes {
 public:
  // Throws HostError naming `path` when the bytes are no 32-bit DLL.
  ModuleBytes(const std::uint8_t* file, std::size_t size, const std::string& path);
  ModuleBytes(const ModuleBytes&) = delete;
  ModuleBytes& operator=(const ModuleBytes&) = delete;

  const ModuleImage& image() const { return image_; }
  // The gauge's records, as LoadedGauge reads them; throws HostError.
  GaugeModel model() const;

 private:
  ImageLayout layout_;
  std::vector<std::uint8_t> mapped_;
  ModuleImage image_;
};

}  // namespace gauge_host
