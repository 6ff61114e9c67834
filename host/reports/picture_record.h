// A picture as a worker sends it: its size and its pixels, three bytes
// each, row by row. The supervisor checks the sizes before it makes an
// Image of it, and makes every PNG file itself.
#pragma once

#include <cstdint>
#include <string>

#include "host/draw/image.h"

namespace gauge_host {

// No gauge the host draws is larger than this many pixels.
inline constexpr std::int64_t largest_picture_pixels = std::int64_t{4096} * 4096;

struct PictureRecord {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::string rgb;

  // Throws HostError when the sizes do not hold together or pass the limit.
  void check() const;
};

PictureRecord picture_record(const Image& image);
// The picture, checked as above.
Image picture_of(const PictureRecord& record);

}  // namespace gauge_host
