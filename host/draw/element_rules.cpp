/*
 * Turns callback values into a picture index, an angle or a pixel shift. NaN and oversized values
 * are caught or clamped before a result is cast to an integer, since an out-of-range cast is
 * undefined. Map points become angles through direction_toward, and needle_direction interpolates
 * between those angles.
 */
#include "host/draw/element_rules.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gauge_host {

std::uint32_t icon_picture_index(double value, std::uint32_t picture_count) {
  if (picture_count == 0 || std::isnan(value) || value <= 0.0) return 0;
  const double last = picture_count - 1.0;
  if (value >= last) return picture_count - 1;
  return static_cast<std::uint32_t>(std::round(value));
}

double direction_toward(Point from, Point to) {
  const double dx = double(to.x) - from.x;
  const double dy = double(to.y) - from.y;
  double degrees = std::atan2(dx, -dy) * 180.0 / std::numbers::pi;
  if (degrees < 0.0) degrees += 360.0;
  // A tiny negative angle plus 360 can round to 360 itself, which is brought back to 0.
  return degrees >= 360.0 ? degrees - 360.0 : degrees;
}

double needle_direction(const std::vector<NeedlePoint>& map, Point pivot, double value) {
  if (map.empty()) return 0.0;
  const auto direction = [&](const NeedlePoint& p) { return direction_toward(pivot, {p.x, p.y}); };
  if (std::isnan(value) || value <= map.front().value) return direction(map.front());
  for (std::size_t i = 0; i + 1 < map.size(); ++i) {
    const NeedlePoint& a = map[i];
    const NeedlePoint& b = map[i + 1];
    // The first segment ending at or above the value wins, so with map values 0, 5, 5, 10 a value
    // of 5 takes the first of the equal points.
    if (value > b.value) continue;
    const double from = direction(a);
    double sweep = direction(b) - from;  // clockwise, so always forward
    // From 350 to 10 the difference of -340 becomes 20; halfway along gives 360, returned as 0.
    if (sweep < 0.0) sweep += 360.0;
    const double span = b.value - a.value;
    double t = span > 0.0 ? (value - a.value) / span : 1.0;
    if (!(t >= 0.0)) t = 0.0;  // no number (infinite ends): the first point
    if (t > 1.0) t = 1.0;
    const double result = from + t * sweep;
    return result >= 360.0 ? result - 360.0 : result;
  }
  return direction(map.back());
}

namespace {
std::int32_t shift(double value, double scale) {
  const double pixels = value * scale;
  // Also reached by an infinite value with a scale of 0.
  if (std::isnan(pixels)) return 0;
  return static_cast<std::int32_t>(std::round(std::clamp(pixels, -1e6, 1e6)));
}
}  // namespace

Point slider_shift(double horizontal_value, double horizontal_scale, double vertical_value,
                   double vertical_scale) {
  return {shift(horizontal_value, horizontal_scale), shift(vertical_value, vertical_scale)};
}

}  // namespace gauge_host
