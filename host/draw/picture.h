// Module bitmaps as the host draws them: decoded with the panel's bitmap
// format rules (common/dib) into plain RGB pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/dib.h"
#include "host/draw/image.h"

namespace gauge_host {

// "0x1100 (4352)": how messages name a bitmap resource.
std::string bitmap_name(std::uint32_t id);

Image to_image(const dib::Dib& picture);

// Throws HostError "<module>: bitmap 0x1100 (4352): <what does not add up>"
// when the bytes are not a bitmap of the panel's format.
dib::Dib decode_bitmap(const std::vector<std::uint8_t>& bytes, const std::string& module,
                       std::uint32_t id);
Image decode_picture(const std::vector<std::uint8_t>& bytes, const std::string& module,
                     std::uint32_t id);

}  // namespace gauge_host
