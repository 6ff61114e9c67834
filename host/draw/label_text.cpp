/*
 * Paints a one-line label in two passes: the plate first, then the text over it, which
 * stb_easy_font supplies as rectangles rather than pixels. The plate's size comes from the same
 * two measuring functions callers see, padding included.
 */
#include "host/draw/label_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <stb/stb_easy_font.h>

namespace gauge_host {

namespace {
constexpr int padding = 1;

// Matches the 16-byte vertex that stb_easy_font_print writes; another layout would scramble the
// corners read back.
struct Vertex {
  float x, y, z;
  unsigned char colour[4];
};
}  // namespace

int label_width(const std::string& text) {
  return stb_easy_font_width(const_cast<char*>(text.c_str())) + 2 * padding;
}

int label_height() { return 7 + 2 * padding; }

void draw_label(Image& image, int x, int y, const std::string& text, Rgb ink, Rgb plate) {
  // 64 bits wide, so that x + width cannot overflow for an x near the top of int's range.
  const std::int64_t width = label_width(text), height = label_height();
  // Wholly off the picture: nothing to write (and no coordinate to overflow).
  if (x >= image.width() || y >= image.height() || x + width <= 0 || y + height <= 0) return;
  for (int py = std::max(y, 0); py < std::min<std::int64_t>(y + height, image.height()); ++py)
    for (int px = std::max(x, 0); px < std::min<std::int64_t>(x + width, image.width()); ++px)
      image.at(px, py) = plate;

  // Room for 20 quads a character; the extra 4 keep the buffer from being empty for empty text.
  std::vector<Vertex> quads(text.size() * 80 + 4);
  const int count = stb_easy_font_print(float(x) + padding, float(y) + padding, const_cast<char*>(text.c_str()),
                                        nullptr, quads.data(), int(quads.size() * sizeof(Vertex)));
  // Every quad is an axis-aligned run of whole pixels.
  for (int q = 0; q < count; ++q) {
    // Corners 0 and 2 lie opposite each other, top left and bottom right.
    const Vertex* v = &quads[static_cast<std::size_t>(q) * 4];
    const int x0 = int(std::lround(v[0].x)), y0 = int(std::lround(v[0].y));
    const int x1 = int(std::lround(v[2].x)), y1 = int(std::lround(v[2].y));
    for (int py = y0; py < y1; ++py)
      for (int px = x0; px < x1; ++px)
        if (image.contains(px, py)) image.at(px, py) = ink;
  }
}

}  // namespace gauge_host
