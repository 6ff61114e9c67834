#include "host/reports/picture_record.h"

#include "host/base/host_error.h"

namespace gauge_host {

PictureRecord picture_record(const Image& image) {
  PictureRecord record{image.width(), image.height(), {}};
  record.rgb.reserve(image.pixels().size() * 3);
  for (const Rgb& p : image.pixels()) {
    record.rgb += static_cast<char>(p.r);
    record.rgb += static_cast<char>(p.g);
    record.rgb += static_cast<char>(p.b);
  }
  return record;
}

void PictureRecord::check() const {
  // Widened before multiplying, since 65536 x 65536 does not fit 32 bits. The signs need their own
  // test: -2 x -2 gives a positive 4.
  const std::int64_t pixels = std::int64_t{width} * height;
  if (width <= 0 || height <= 0 || pixels > largest_picture_pixels)
    throw HostError("a picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels");
  if (rgb.size() != static_cast<std::size_t>(pixels) * 3)
    throw HostError("a picture whose pixels do not fill its size");
}

Image picture_of(const PictureRecord& record) {
  record.check();
  Image image(record.width, record.height);
  for (int y = 0, i = 0; y < record.height; ++y)
    for (int x = 0; x < record.width; ++x, i += 3)
      image.at(x, y) = {static_cast<std::uint8_t>(record.rgb[i]), static_cast<std::uint8_t>(record.rgb[i + 1]),
                        static_cast<std::uint8_t>(record.rgb[i + 2])};
  return image;
}

}  // namespace gauge_host
