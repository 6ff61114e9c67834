// What each moving element shows for the value its callback returned. These
// rules are the host's side of the records' contract; where the records leave
// a case open, the rule chosen here is written down with it.
#pragma once

#include <cstdint>
#include <vector>

#include "host/model/gauge_model.h"

namespace gauge_host {

// Icon: the picture offset from the element's first id. Value 0 shows the
// first picture, 1 the second, and so on; other values round to the nearest
// picture (halves away from zero), are held to the first and last picture,
// and NaN shows the first.
std::uint32_t icon_picture_index(double value, std::uint32_t picture_count);

// Direction from `from` toward `to`, in degrees clockwise from straight up
// (y grows downwards), in [0, 360).
double direction_toward(Point from, Point to);

// Needle: the direction, in degrees clockwise from straight up, toward which
// the needle points for `value`. Between two neighbouring map points the
// needle turns clockwise from the one point's direction to the next one's,
// even the long way round; two points in the same direction do not turn it.
// Values before the first point or after the last stay there; NaN and an
// empty map show the first point's direction (straight up for an empty map).
double needle_direction(const std::vector<NeedlePoint>& map, Point pivot, double value);

// Slider: how far the picture moves from its position, value times scale on
// each axis rounded to whole pixels (halves away from zero). A value that
// gives no number moves nothing; a shift is held to +-1,000,000 pixels.
Point slider_shift(double horizontal_value, double horizontal_scale, double vertical_value,
                   double vertical_scale);

}  // namespace gauge_host
