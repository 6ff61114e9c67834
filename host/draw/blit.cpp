/*
 * Copies one picture's pixels onto a canvas, either straight or turned. The two straight copies
 * share one clipping loop and differ only in whether see-through pixels are skipped. The turned
 * copy works backwards: it visits the canvas pixels the turned picture can reach, finds the
 * picture spot behind each, mixes the four pixels around that spot and lays the result over the
 * canvas by its coverage.
 */
#include "host/draw/blit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace gauge_host {

namespace {

// Calls put(canvas x, canvas y, picture pixel) for every picture pixel that
// lands on the canvas, and for no other.
template <typename Put>
void each_overlap(const Image& canvas, const Image& picture, Offset at, Put put) {
  // The range is clipped before the loop, so both images are read and written inside their bounds.
  // A picture 10 wide at x = -3 on a canvas 5 wide gives columns 3 to 7, which land on canvas
  // columns 0 to 4; without overlap the range is empty.
  const std::int64_t x_from = std::max<std::int64_t>(0, -at.x);
  const std::int64_t x_to = std::min<std::int64_t>(picture.width(), canvas.width() - at.x);
  const std::int64_t y_from = std::max<std::int64_t>(0, -at.y);
  const std::int64_t y_to = std::min<std::int64_t>(picture.height(), canvas.height() - at.y);
  for (std::int64_t y = y_from; y < y_to; ++y)
    for (std::int64_t x = x_from; x < x_to; ++x)
      put(static_cast<int>(at.x + x), static_cast<int>(at.y + y), picture.at(static_cast<int>(x), static_cast<int>(y)));
}

}  // namespace

void draw_opaque(Image& canvas, const Image& picture, Offset top_left) {
  each_overlap(canvas, picture, top_left, [&](int x, int y, Rgb c) { canvas.at(x, y) = c; });
}

void draw_see_through(Image& canvas, const Image& picture, Offset top_left) {
  each_overlap(canvas, picture, top_left, [&](int x, int y, Rgb c) {
    if (!is_see_through(c)) canvas.at(x, y) = c;
  });
}

namespace {

// Sine and cosine, exact at quarter turns so that those draw pixel for pixel.
void turn_factors(double degrees, double& cosine, double& sine) {
  double d = std::isfinite(degrees) ? std::fmod(degrees, 360.0) : 0.0;
  // fmod keeps the sign, so -90 becomes 270 here: quarter 3, with cosine 0 and sine -1.
  if (d < 0) d += 360.0;
  const double quarters = d / 90.0;
  if (std::abs(quarters - std::round(quarters)) < 1e-9) {
    // The fifth entry repeats the first because an angle just short of 360 rounds to quarter 4.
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

// Colour already multiplied by its coverage a; a see-through pixel is all zeros and so adds no
// black to a mix.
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
  // Far outside (or no number): nothing there, and no integer to overflow.
  if (!(sx > -2.0 && sy > -2.0 && sx < picture.width() + 1.0 && sy < picture.height() + 1.0)) return {};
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
  // The four weights sum to 1: at sx = 2.25, sy = 5.5 they are 0.375, 0.125, 0.375 and 0.125.
  add(x0, y0, (1 - fx) * (1 - fy));
  add(x0 + 1, y0, fx * (1 - fy));
  add(x0, y0 + 1, (1 - fx) * fy);
  add(x0 + 1, y0 + 1, fx * fy);
  return out;
}

// The colour must not be multiplied by alpha again: 200 at half coverage arrives as 100, and over
// 50 gives 100 + 25 = 125.
std::uint8_t channel(double premultiplied, double alpha, std::uint8_t under) {
  const double v = premultiplied + (1.0 - alpha) * under;
  return static_cast<std::uint8_t>(std::clamp(std::round(v), 0.0, 255.0));
}

}  // namespace

void draw_turned(Image& canvas, const Image& picture, Point pivot, Point place, double degrees) {
  double cosine = 1, sine = 0;
  turn_factors(degrees, cosine, sine);

  // Canvas area the turned picture can reach, in offsets from the pivot; all
  // in doubles, which hold any sum of the module's 32-bit values exactly.
  double min_x = 0, max_x = 0, min_y = 0, max_y = 0;
  // Mixing reaches one pixel past the picture's edges, since a sample at -0.5 still takes half of
  // pixel 0.
  const double left = -double(pivot.x) - 1.0, right = picture.width() - double(pivot.x);
  const double top = -double(pivot.y) - 1.0, bottom = picture.height() - double(pivot.y);
  for (double cx : {left, right})
    for (double cy : {top, bottom}) {
      const double x = cosine * cx - sine * cy, y = sine * cx + cosine * cy;
      min_x = std::min(min_x, x), max_x = std::max(max_x, x);
      min_y = std::min(min_y, y), max_y = std::max(max_y, y);
    }
  // Clamped to the canvas while still double, so the casts to int below stay in range.
  const double x_from = std::max(0.0, place.x + std::floor(min_x) - 1);
  const double x_to = std::min(canvas.width() - 1.0, place.x + std::ceil(max_x) + 1);
  const double y_from = std::max(0.0, place.y + std::floor(min_y) - 1);
  const double y_to = std::min(canvas.height() - 1.0, place.y + std::ceil(max_y) + 1);
  if (!(x_from <= x_to && y_from <= y_to)) return;

  for (int y = static_cast<int>(y_from); y <= static_cast<int>(y_to); ++y)
    for (int x = static_cast<int>(x_from); x <= static_cast<int>(x_to); ++x) {
      // At a quarter turn, dx = 0 and dy = 3 give sx = pivot.x + 3 and sy = pivot.y: what lay
      // right of the pivot now shows below it, which is clockwise.
      const double dx = x - double(place.x), dy = y - double(place.y);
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
