#include "host/loading/gauge_source.h"

#include "host/base/hex_text.h"
#include "host/base/host_error.h"
#include "host/loading/module_resources.h"
#include "runtime/module_interface.h"

namespace gauge_host {

std::optional<std::vector<std::uint8_t>> GaugeSource::bitmap_resource(std::uint32_t id) const {
  try {
    return find_resource(image(), bitmap_resource_type, id);
  } catch (const HostError& error) {
    throw HostError(path(), "bitmap " + hex(id) + ": " + error.fault());
  }
}

std::optional<std::vector<std::uint8_t>> GaugeSource::version_resource() const {
  return find_resource(image(), version_resource_type, version_resource_id);
}

}  // namespace gauge_host
