// Putting one picture onto the canvas: opaque (the root), with see-through
// black (every other picture), or turned about a pivot (needles).
#pragma once

#include "host/draw/image.h"
#include "host/model/gauge_model.h"

namespace gauge_host {

void draw_opaque(Image& canvas, const Image& picture, Point top_left);

void draw_see_through(Image& canvas, const Image& picture, Point top_left);

// Draws `picture` with its pixel `pivot` on the canvas pixel `place`, turned
// clockwise by `degrees`. Pixels are sampled bilinearly with see-through black
// counted as fully transparent before any mixing, so a needle's edge blends
// with what lies under it and never with the black around it. At quarter
// turns every sample lands on a pixel centre and the result is exact.
void draw_turned(Image& canvas, const Image& picture, Point pivot, Point place, double degrees);

}  // namespace gauge_host
