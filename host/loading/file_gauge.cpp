#include "host/loading/file_gauge.h"

#include "host/loading/module_file.h"

namespace gauge_host {

FileGauge::FileGauge(const std::string& path) : FileGauge(read_module_file(path), path) {}

FileGauge::FileGauge(const std::vector<std::uint8_t>& file, const std::string& path)
    : ModuleBytes(file.data(), file.size(), path) {}

}  // namespace gauge_host
