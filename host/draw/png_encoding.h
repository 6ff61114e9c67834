// A picture as the bytes of a PNG file, for the pictures the verbs write.
#pragma once

#include <string>

#include "host/draw/image.h"

namespace gauge_host {

// Opaque, or with the pure black the host sees through made transparent.
enum class PngBlack { opaque, transparent };
std::string encode_png(const Image& image, PngBlack black = PngBlack::opaque);

}  // namespace gauge_host
