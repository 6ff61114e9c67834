#include "host/draw/png_encoding.h"

#include "host/base/host_error.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace gauge_host {

std::string encode_png(const Image& image, PngBlack black) {
  const int channels = black == PngBlack::transparent ? 4 : 3;
  std::string pixels;
  pixels.reserve(image.pixels().size() * channels);
  for (const Rgb c : image.pixels()) {
    pixels += static_cast<char>(c.r);
    pixels += static_cast<char>(c.g);
    pixels += static_cast<char>(c.b);
    if (channels == 4) pixels += static_cast<char>(is_see_through(c) ? 0 : 255);
  }
  std::string png;
  const auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
  };
  const int ok = stbi_write_png_to_func(append, &png, image.width(), image.height(), channels, pixels.data(),
                                        image.width() * channels);
  if (!ok) throw HostError("could not encode a PNG picture");
  return png;
}

}  // namespace gauge_host
