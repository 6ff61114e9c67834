// A module as its file shows it: the file read once, laid out as the loader
// maps it (ModuleBytes) and its gauge's records read from that, nothing of
// it run. What the host decides from this, the module's code cannot change.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/loading/gauge_source.h"
#include "host/loading/module_bytes.h"

namespace gauge_host {

class FileGauge : public GaugeSource {
 public:
  // Reads and lays out the file; throws HostError naming `path` when it
  // cannot be read or is no 32-bit DLL.
  explicit FileGauge(const std::string& path);

  const std::string& path() const override { return path_; }
  const ModuleImage& image() const override { return bytes_.image(); }
  // Throws HostError when the file is a DLL but has no gauge records the
  // host can read; once read, kept.
  const GaugeModel& model() const override;

 private:
  std::string path_;
  std::vector<std::uint8_t> file_;
  ModuleBytes bytes_;
  mutable std::optional<GaugeModel> model_;
};

}  // namespace gauge_host
