// A module's resources found through the resource directory that its file
// declares, every offset and size checked against the image before a byte
// is copied. The platform's own look-up reads the directory's place from the
// mapped headers, which module code can rewrite, and trusts the sizes it
// finds. Portable: no Windows headers.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "host/loading/module_image.h"
#include "runtime/module_interface.h"

namespace gauge_host {

// The bytes of resource `id` of `type`, in resource_language or, failing that,
// the first language the module holds it in; nothing when it has none.
// Throws HostError when the directory or the data lies outside the image.
std::optional<std::vector<std::uint8_t>> find_resource(const ModuleImage& image, std::uint32_t type,
                                                       std::uint32_t id);

}  // namespace gauge_host
