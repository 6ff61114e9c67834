#include "host/draw/blit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace gauge_host {

void draw_opaque(Image& canvas, const Image& picture, Point top_left) {
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (canvas.contains(top_left.x + x, top_left.y + y))
        canvas.at(top_left.x + x, top_left.y + y) = picture.at(x, y);
}

void draw_see_through(Image& canvas, const Image& picture, Point top_left) {
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const Rgb c = picture.at(x, y);
      if (!is_see_through(c) && canvas.contains(top_left.x + x, top_left.y + y))
        canvas.at(top_left.x + x, top_left.y + y) = c;
    }
}

namespace {

// Sine and cosine, exact at quarter turns so that those draw pixel for pixel.
void turn_factors(double degrees, double& cosine, double& sine) {
  double d = std::fmod(degrees, 360.0);
  if (d < 0) d += 360.0;
  const double quarters = d / 90.0;
  if (std::abs(quarters - std::round(quarters)) < 1e-9) {
    static constexpr std::array<double, 5> c = {1, 0, -1, 0, 1};
    static constexpr std::array<double, 5> s = {0, 1, 0, -1, 0};
    const auto q = static_cast<std::size_t>(std::round(quarters));
    cosine = c[q];
    sine = s[q];
    return;
  }
  const double radians = d * std::numbers::pi / 180.0;
  cosine = std::cos(radians);
  sine = std::sin(radians);
}

struct Premultiplied {
  double r = 0, g = 0, b = 0, a = 0;
};

Premultiplied texel(const Image& picture, int x, int y) {
  if (!picture.contains(x, y)) return {};
  const Rgb c = picture.at(x, y);
  if (is_see_through(c)) return {};
  return {double(c.r), double(c.g), double(c.b), 1.0};
}

Premultiplied sample(const Image& picture, double sx, double sy) {
  const double fx0 = std::floor(sx), fy0 = std::floor(sy);
  const double fx = sx - fx0, fy = sy - fy0;
  const int x0 = static_cast<int>(fx0), y0 = static_cast<int>(fy0);
  Premultiplied out;
  const auto add = [&](int x, int y, double w) {
    if (w == 0.0) return;
    const Premultiplied t = texel(picture, x, y);
    out.r += t.r * w;
    out.g += t.g * w;
    out.b += t.b * w;
    out.a += t.a * w;
  };
  add(x0, y0, (1 - fx) * (1 - fy));
  add(x0 + 1, y0, fx * (1 - fy));
  add(x0, y0 + 1, (1 - fx) * fy);
  add(x0 + 1, y0 + 1, fx * fy);
  return out;
}

std::uint8_t channel(double premultiplied, double alpha, std::uint8_t under) {
  const double v = premultiplied + (1.0 - alpha) * under;
  return static_cast<std::uint8_t>(std::clamp(std::round(v), 0.0, 255.0));
}

}  // namespace

void draw_turned(Image& canvas, const Image& picture, Point pivot, Point place, double degrees) {
  double cosine = 1, sine = 0;
  turn_factors(degrees, cosine, sine);

  // Canvas area the turned picture can reach, in offsets from the pivot.
  double min_x = 0, max_x = 0, min_y = 0, max_y = 0;
  const double left = -pivot.x - 1.0, right = picture.width() - pivot.x;
  const double top = -pivot.y - 1.0, bottom = picture.height() - pivot.y;
  for (double cx : {left, right})
    for (double cy : {top, bottom}) {
      const double x = cosine * cx - sine * cy, y = sine * cx + cosine * cy;
      min_x = std::min(min_x, x), max_x = std::max(max_x, x);
      min_y = std::min(min_y, y), max_y = std::max(max_y, y);
    }
  const int x_from = std::max(0, place.x + static_cast<int>(std::floor(min_x)) - 1);
  const int x_to = std::min(canvas.width() - 1, place.x + static_cast<int>(std::ceil(max_x)) + 1);
  const int y_from = std::max(0, place.y + static_cast<int>(std::floor(min_y)) - 1);
  const int y_to = std::min(canvas.height() - 1, place.y + static_cast<int>(std::ceil(max_y)) + 1);

  for (int y = y_from; y <= y_to; ++y)
    for (int x = x_from; x <= x_to; ++x) {
      const double dx = x - place.x, dy = y - place.y;
      // The inverse turn finds where in the picture this canvas pixel lies.
      const double sx = pivot.x + cosine * dx + sine * dy;
      const double sy = pivot.y - sine * dx + cosine * dy;
      const Premultiplied s = sample(picture, sx, sy);
      if (s.a <= 0.0) continue;
      Rgb& under = canvas.at(x, y);
      under = {channel(s.r, s.a, under.r), channel(s.g, s.a, under.g), channel(s.b, s.a, under.b)};
    }
}

}  // namespace gauge_host
