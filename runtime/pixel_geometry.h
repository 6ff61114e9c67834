// Positions and boxes in pixels of a gauge's background picture: origin at
// its top-left corner, x to the right, y downwards. Gauges write their records
// with them; the host reads records into them.
#pragma once

#include <cstdint>

struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const Point&) const = default;
};

struct Box {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  // Edges summed in 64 bits: a box at the ends of the range holds no surprise.
  constexpr bool contains(std::int32_t px, std::int32_t py) const {
    return px >= x && py >= y && std::int64_t{px} < std::int64_t{x} + width &&
           std::int64_t{py} < std::int64_t{y} + height;
  }
  bool operator==(const Box&) const = default;
};
