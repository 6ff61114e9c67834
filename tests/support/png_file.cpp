/*
 * Decodes a PNG in memory with stb_image and copies the pixels into the gauge host's image type.
 */
#include "tests/support/png_file.h"

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

#include "tests/support/scratch.h"

gauge_host::Image read_png(const std::filesystem::path& path) {
  const std::string bytes = read(path);
  int width = 0, height = 0, channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                          static_cast<int>(bytes.size()), &width, &height, &channels, 3);
  if (pixels == nullptr) {
    ADD_FAILURE() << path.string() << " is no PNG: " << stbi_failure_reason();
    return {};
  }
  gauge_host::Image image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Asking for three channels packs the rows at three bytes a pixel: in a picture 10 wide,
      // pixel (2, 1) starts at byte 3 * (10 + 2) = 36.
      const stbi_uc* p = pixels + 3 * (static_cast<std::size_t>(y) * width + x);
      image.at(x, y) = {p[0], p[1], p[2]};
    }
  stbi_image_free(pixels);
  return image;
}
