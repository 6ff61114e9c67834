#include "tools/art/quantise.h"

#include <libimagequant.h>
#include <omp.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>

namespace {

struct LiqDeleter {
  void operator()(liq_attr* p) const { liq_attr_destroy(p); }
  void operator()(liq_image* p) const { liq_image_destroy(p); }
  void operator()(liq_result* p) const { liq_result_destroy(p); }
};
template <typename T>
using Liq = std::unique_ptr<T, LiqDeleter>;

constexpr std::uint32_t black = 0;
constexpr std::uint32_t darkest_non_black = 0x010101;

int channel(std::uint32_t rgb, int shift) { return static_cast<int>(rgb >> shift & 0xFF); }

// Order of the stored palette: darkest first, ties broken by value, so that
// the same colours always give the same palette.
bool darker(std::uint32_t a, std::uint32_t b) {
  const int la = 299 * channel(a, 16) + 587 * channel(a, 8) + 114 * channel(a, 0);
  const int lb = 299 * channel(b, 16) + 587 * channel(b, 8) + 114 * channel(b, 0);
  return la != lb ? la < lb : a < b;
}

int distance(std::uint32_t a, std::uint32_t b) {
  int sum = 0;
  for (int shift : {16, 8, 0}) {
    const int d = channel(a, shift) - channel(b, shift);
    sum += d * d;
  }
  return sum;
}

std::uint32_t midpoint(std::uint32_t a, std::uint32_t b) {
  std::uint32_t out = 0;
  for (int shift : {16, 8, 0}) {
    out |= static_cast<std::uint32_t>((channel(a, shift) + channel(b, shift) + 1) / 2) << shift;
  }
  return out;
}

// Adds unused colours until `colours` (sorted, distinct, not black) has
// `wanted` entries: each time the midpoint of the widest gap between
// neighbouring shades, or the next unused grey when no gap is left.
void fill_spare_entries(std::vector<std::uint32_t>& colours, std::size_t wanted) {
  std::set<std::uint32_t> present(colours.begin(), colours.end());
  std::uint32_t next_grey = darkest_non_black;
  while (colours.size() < wanted) {
    std::uint32_t added = black;
    int widest = 1;  // a gap of one step has no midpoint of its own
    for (std::size_t i = 1; i < colours.size(); ++i) {
      const int gap = distance(colours[i - 1], colours[i]);
      const std::uint32_t mid = midpoint(colours[i - 1], colours[i]);
      if (gap > widest && !present.count(mid)) {
        widest = gap;
        added = mid;
      }
    }
    if (added == black) {
      while (present.count(next_grey)) next_grey += darkest_non_black;
      added = next_grey;
    }
    present.insert(added);
    colours.insert(std::upper_bound(colours.begin(), colours.end(), added, darker), added);
  }
}

}  // namespace

dib::Dib true_colour_picture(const Canvas& canvas) {
  dib::Dib out;
  out.width = canvas.width;
  out.height = canvas.height;
  out.bits = 24;
  out.pixels.reserve(canvas.rgb.size() * 3);
  for (std::uint32_t rgb : canvas.rgb) {
    out.pixels.push_back(static_cast<std::uint8_t>(rgb >> 16));
    out.pixels.push_back(static_cast<std::uint8_t>(rgb >> 8));
    out.pixels.push_back(static_cast<std::uint8_t>(rgb));
  }
  return out;
}

bool palette_picture(const Canvas& canvas, int entries, dib::Dib& out, std::string& error) {
  // libimagequant sums colours across OpenMP threads; one thread keeps the
  // palette identical from build to build.
  omp_set_num_threads(1);

  const bool has_black = std::find(canvas.rgb.begin(), canvas.rgb.end(), black) != canvas.rgb.end();
  // Black pixels go in as fully transparent: the quantiser then gives them
  // one entry of their own and never maps another colour onto it.
  std::vector<liq_color> rgba(canvas.rgb.size());
  for (std::size_t i = 0; i < canvas.rgb.size(); ++i) {
    const std::uint32_t c = canvas.rgb[i];
    rgba[i] = c == black ? liq_color{0, 0, 0, 0}
                         : liq_color{static_cast<unsigned char>(c >> 16),
                                     static_cast<unsigned char>(c >> 8),
                                     static_cast<unsigned char>(c), 255};
  }

  Liq<liq_attr> attr(liq_attr_create());
  liq_set_max_colors(attr.get(), entries);
  liq_set_speed(attr.get(), 1);  // slowest, best palette: pictures are small
  liq_set_quality(attr.get(), 0, 100);
  Liq<liq_image> image(liq_image_create_rgba(attr.get(), rgba.data(), canvas.width, canvas.height, 0));
  if (!image) {
    error = "quantiser cannot take the picture";
    return false;
  }
  liq_result* raw_result = nullptr;
  if (liq_image_quantize(image.get(), attr.get(), &raw_result) != LIQ_OK) {
    error = "quantiser found no palette of " + std::to_string(entries) + " entries";
    return false;
  }
  Liq<liq_result> result(raw_result);
  // No dithering: legends and frames keep clean edges.
  liq_set_dithering_level(result.get(), 0.0f);
  std::vector<unsigned char> indices(canvas.rgb.size());
  if (liq_write_remapped_image(result.get(), image.get(), indices.data(), indices.size()) != LIQ_OK) {
    error = "quantiser cannot map the picture to its palette";
    return false;
  }
  const liq_palette* palette = liq_get_palette(result.get());

  // The quantiser's opaque colours; a very dark one that came out as black
  // is lifted just above it so that it stays visible.
  std::vector<std::uint32_t> quantised(palette->count, black);
  std::set<std::uint32_t> distinct;
  for (unsigned i = 0; i < palette->count; ++i) {
    const liq_color& e = palette->entries[i];
    if (e.a == 0) continue;
    std::uint32_t rgb = std::uint32_t{e.r} << 16 | std::uint32_t{e.g} << 8 | e.b;
    if (rgb == black) rgb = darkest_non_black;
    quantised[i] = rgb;
    distinct.insert(rgb);
  }
  std::vector<std::uint32_t> colours(distinct.begin(), distinct.end());
  std::sort(colours.begin(), colours.end(), darker);
  const std::size_t opaque_entries = static_cast<std::size_t>(entries) - (has_black ? 1 : 0);
  if (colours.size() > opaque_entries) {
    error = "quantiser gave " + std::to_string(colours.size() + (has_black ? 1 : 0)) +
            " colours for a palette of " + std::to_string(entries);
    return false;
  }
  fill_spare_entries(colours, opaque_entries);

  out = dib::Dib{};
  out.width = canvas.width;
  out.height = canvas.height;
  out.bits = 8;
  if (has_black) out.palette.push_back(black);
  out.palette.insert(out.palette.end(), colours.begin(), colours.end());
  std::map<std::uint32_t, std::uint8_t> index_of;
  for (std::size_t i = 0; i < out.palette.size(); ++i) {
    index_of.emplace(out.palette[i], static_cast<std::uint8_t>(i));
  }
  out.pixels.resize(canvas.rgb.size());
  for (std::size_t i = 0; i < canvas.rgb.size(); ++i) {
    if (canvas.rgb[i] == black) {
      out.pixels[i] = 0;
      continue;
    }
    const std::uint32_t rgb = quantised[indices[i]];
    if (palette->entries[indices[i]].a == 0) {
      error = "quantiser mapped a visible pixel onto see-through black";
      return false;
    }
    out.pixels[i] = index_of.at(rgb);
  }
  return true;
}
