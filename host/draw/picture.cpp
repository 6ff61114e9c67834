#include "host/draw/picture.h"

#include "host/base/hex_text.h"
#include "host/base/host_error.h"

namespace gauge_host {

std::string bitmap_name(std::uint32_t id) {
  return hex(id) + " (" + std::to_string(id) + ")";
}

Image to_image(const dib::Dib& picture) {
  Image image(picture.width, picture.height);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      // Red sits in bits 16 to 23, green below it, blue lowest: 0x102030 becomes {0x10, 0x20,
      // 0x30}.
      const std::uint32_t c = dib::pixel_rgb(picture, x, y);
      image.at(x, y) = {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                        static_cast<std::uint8_t>(c)};
    }
  return image;
}

dib::Dib decode_bitmap(const std::vector<std::uint8_t>& bytes, const std::string& module,
                       std::uint32_t id) {
  dib::Dib picture;
  std::string error;
  if (!dib::decode_dib(bytes.data(), bytes.size(), picture, error))
    throw HostError(module, "bitmap " + bitmap_name(id) + ": " + error);
  return picture;
}

Image decode_picture(const std::vector<std::uint8_t>& bytes, const std::string& module,
                     std::uint32_t id) {
  return to_image(decode_bitmap(bytes, module, id));
}

}  // namespace gauge_host
