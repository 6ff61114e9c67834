// Putting one picture onto the canvas: opaque (the root), with see-through
// black (every other picture), or turned about a pivot (needles).
#pragma once

#include <cstdint>

#include "host/draw/image.h"
#include "host/model/gauge_model.h"

namespace gauge_host {

// Where a picture's top-left corner lands on the canvas. 64 bits wide: a
// position less a reference point plus a shift, each a full 32-bit value from
// the module, always fits. Only the part over the canvas costs any work.
struct Offset {
  std::int64_t x = 0;
  std::int64_t y = 0;
};

void draw_opaque(Image& canvas, const Image& picture, Offset top_left);

void draw_see_through(Image& canvas, const Image& picture, Offset top_left);

// Draws `picture` with its pixel `pivot` on the canvas pixel `place`, turned
// clockwise by `degrees`. Pixels are sampled bilinearly with see-through black
// counted as fully transparent before any mixing, so a needle's edge blends
// with what lies under it and never with the black around it. At quarter
// turns every sample lands on a pixel centre and the result is exact. An angle
// that is no number draws the picture unturned.
void draw_turned(Image& canvas, const Image& picture, Point pivot, Point place, double degrees);

}  // namespace gauge_host
