#include "host/draw/area_outlines.h"

#include <array>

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

void frame(Image& image, int left, int top, int right, int bottom, Rgb colour) {
  for (int x = left; x <= right; ++x)
    for (int y : {top, bottom})
      if (image.contains(x, y)) image.at(x, y) = colour;
  for (int y = top; y <= bottom; ++y)
    for (int x : {left, right})
      if (image.contains(x, y)) image.at(x, y) = colour;
}

}  // namespace

Image outline_areas(const Image& gauge, const std::vector<AreaLabel>& areas, int factor) {
  Image out = enlarged(gauge, factor);
  for (std::size_t i = 0; i < areas.size(); ++i) {
    const Box& b = areas[i].box;
    const Rgb colour = outline_colours[i % outline_colours.size()];
    const int left = b.x * factor, top = b.y * factor;
    const int right = (b.x + b.width) * factor - 1, bottom = (b.y + b.height) * factor - 1;
    frame(out, left, top, right, bottom, colour);
    draw_label(out, left + 2, top + 2, areas[i].text, Rgb{0, 0, 0}, colour);
  }
  return out;
}

}  // namespace gauge_host
