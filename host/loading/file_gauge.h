// A module as its file shows it: the file read once and laid out as the
// loader maps it (ModuleBytes), nothing of it run. What the host decides
// from this, the module's code cannot change.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/loading/module_bytes.h"

namespace gauge_host {

class FileGauge : public ModuleBytes {
 public:
  // Throws HostError naming `path` when the file cannot be read or is no
  // 32-bit DLL.
  explicit FileGauge(const std::string& path);

 private:
  FileGauge(const std::vector<std::uint8_t>& file, const std::string& path);
};

}  // namespace gauge_host
