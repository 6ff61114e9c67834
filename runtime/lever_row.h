// A vertical lever as a gauge row gives it (cmake/GaugeRow.cmake, type
// lever): the knob a slider moves, and the strip of two click areas over it.
#pragma once

#include <cstdint>

#include "runtime/pixel_geometry.h"

struct LeverRow {
  std::uint32_t bitmap;    // the knob's picture
  Point position;          // its top-left corner while the variable reads 0
  std::uint32_t variable;  // moves the knob vertically
  double scale;            // pixels per unit; negative, so a growing value lifts it
  Box raise;               // the upper click area, which fires raise_event
  std::uint32_t raise_event;
  Box lower;               // the lower click area, which fires lower_event
  std::uint32_t lower_event;
};
