#include "host/draw/area_outlines.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "host/draw/label_text.h"

namespace gauge_host {

Image enlarged(const Image& image, int factor) {
  Image out(image.width() * factor, image.height() * factor);
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) out.at(x, y) = image.at(x / factor, y / factor);
  return out;
}

namespace {

// Bright, distinct colours, so that neighbouring areas can be told apart.
constexpr std::array<Rgb, 4> outline_colours = {
    Rgb{255, 230, 0}, Rgb{0, 230, 255}, Rgb{255, 60, 220}, Rgb{80, 255, 80}};

// The outline of the inclusive box, only where it crosses the image: a box
// billions of pixels wide costs no more than one the image's size.
void frame(Image& image, std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom, Rgb colour) {
  const std::int64_t x_from = std::max<std::int64_t>(left, 0), x_to = std::min<std::int64_t>(right, image.width() - 1);
  const std::int64_t y_from = std::max<std::int64_t>(top, 0), y_to = std::min<std::int64_t>(bottom, image.height() - 1);
  const auto put = [&](std::int64_t x, std::int64_t y) {
    if (image.contains(static_cast<int>(x), static_cast<int>(y))) image.at(static_cast<int>(x), static_cast<int>(y)) = colour;
  };
  for (std::int64_t x = x_from; x <= x_to; ++x) {
    if (top >= 0 && top < image.height()) put(x, top);
    if (bottom >= 0 && bottom < image.height()) put(x, bottom);
  }
  for (std::int64_t y = y_from; y <= y_to; ++y) {
    if (left >= 0 && left < image.width()) put(left, y);
    if (right >= 0 && right < image.width()) put(right, y);
  }
}

}  // namespace

Image outline_areas(const Image& gauge, const std::vector<AreaLabel>& areas, int factor) {
  Image out = enlarged(gauge, factor);
  for (std::size_t i = 0; i < areas.size(); ++i) {
    const Box& b = areas[i].box;
    const Rgb colour = outline_colours[i % outline_colours.size()];
    const std::int64_t left = std::int64_t{b.x} * factor, top = std::int64_t{b.y} * factor;
    const std::int64_t right = (std::int64_t{b.x} + b.width) * factor - 1;
    const std::int64_t bottom = (std::int64_t{b.y} + b.height) * factor - 1;
    frame(out, left, top, right, bottom, colour);
    // The label stands inside the top-left corner, when that is on the picture.
    if (left + 2 < out.width() && top + 2 < out.height() && left + 2 + label_width(areas[i].text) > 0 &&
        top + 2 + label_height() > 0)
      draw_label(out, static_cast<int>(left + 2), static_cast<int>(top + 2), areas[i].text, Rgb{0, 0, 0}, colour);
  }
  return out;
}

}  // namespace gauge_host
