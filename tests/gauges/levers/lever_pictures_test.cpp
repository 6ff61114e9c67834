// kel_levers' pictures, and what they must show for the knobs and click
// areas to stand over the right lever: knobs on a see-through black
// surround, a background without black, legends at their columns and rows,
// consoles lighter than the panel. Its resources as such are checked with
// every module's against the panel's table (tests/modules).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/dib.h"
#include "tests/gauges/levers/lever_table.h"
#include "tests/support/module_resources.h"

namespace {

constexpr WORD bitmap_type = bitmap_resource_type;

int luminance(std::uint32_t rgb) { return ((rgb >> 16 & 0xFF) * 3 + (rgb >> 8 & 0xFF) * 6 + (rgb & 0xFF)) / 10; }
bool is_white(std::uint32_t rgb) { return (rgb >> 16 & 0xFF) >= 235 && (rgb >> 8 & 0xFF) >= 235 && (rgb & 0xFF) >= 235; }

class LeverPictures : public ::testing::Test {
 protected:
  LibraryHandle module{levers_path};

  dib::Dib picture(std::uint32_t id) { return decoded_bitmap(resource_bytes(module.get(), bitmap_type, id)); }
};

TEST_F(LeverPictures, KnobsStandOnAPureBlackSurround) {
  for (const KnobRow& knob : knob_rows()) {
    SCOPED_TRACE(knob.name);
    const dib::Dib p = picture(knob.bitmap);
    ASSERT_EQ(p.width, knob.width);
    ASSERT_EQ(p.height, knob.height);
    ASSERT_FALSE(p.palette.empty());
    EXPECT_EQ(p.palette[0], 0u) << "black is palette entry 0";
    const int right = p.width - 1, bottom = p.height - 1;
    for (auto [x, y] : {std::pair{0, 0}, {right, 0}, {0, bottom}, {right, bottom}})
      EXPECT_EQ(dib::pixel_rgb(p, x, y), 0u) << "corner " << x << ", " << y;
    // Only pure black is see-through: a knob pixel is either black or
    // clearly part of the knob, never a near-black halo.
    int knob_pixels = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        if (dib::pixel_rgb(p, x, y) != 0) ++knob_pixels;
    EXPECT_GT(knob_pixels, p.width * p.height / 3);
    EXPECT_LT(knob_pixels, p.width * p.height);
  }
}

TEST_F(LeverPictures, BackgroundHoldsNoBlackAndItsLegendsStandAtTheirColumns) {
  const dib::Dib p = picture(0x100);
  ASSERT_EQ(p.width, 300);
  ASSERT_EQ(p.height, 300);
  for (std::uint32_t entry : p.palette) EXPECT_NE(entry, 0u) << "black in the palette";
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) ASSERT_NE(dib::pixel_rgb(p, x, y), 0u) << "black at " << x << ", " << y;

  // The legends' columns, with a pixel to spare either side, between rows
  // about 90 and 195. White anywhere else may only be a screw's glint.
  struct Legend {
    const char* text;
    int left, right;
  };
  const Legend legends[] = {{"PITCH", 39, 50}, {"THROTTLE", 85, 96}, {"THROTTLE", 205, 217}, {"PITCH", 247, 258}};
  struct Reach {
    int top = 300, bottom = -1, left = 300, right = -1, pixels = 0;
  } reach[4];
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      if (!is_white(dib::pixel_rgb(p, x, y))) continue;
      const bool corner = (x < 24 || x >= 276) && (y < 24 || y >= 276);
      bool legend = false;
      for (int i = 0; i < 4; ++i) {
        if (x < legends[i].left - 1 || x > legends[i].right + 1 || y < 85 || y > 200) continue;
        legend = true;
        Reach& r = reach[i];
        r.top = std::min(r.top, y), r.bottom = std::max(r.bottom, y);
        r.left = std::min(r.left, x), r.right = std::max(r.right, x);
        ++r.pixels;
      }
      EXPECT_TRUE(legend || corner) << "white outside the legends at " << x << ", " << y;
    }
  }
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(std::string(legends[i].text) + " at columns " + std::to_string(legends[i].left));
    EXPECT_LE(reach[i].top, 100);
    EXPECT_GE(reach[i].bottom, 185);
    EXPECT_LE(reach[i].left, legends[i].left + 1);
    EXPECT_GE(reach[i].right, legends[i].right - 1);
    EXPECT_GT(reach[i].pixels, 150);
  }

  // The consoles are lighter than the panel beside and between them.
  auto mean = [&](int left, int right, int top, int bottom) {
    long sum = 0, n = 0;
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x, ++n) sum += luminance(dib::pixel_rgb(p, x, y));
    return sum / n;
  };
  const long left_console = mean(55, 80, 200, 295), right_console = mean(220, 240, 200, 295);
  const long between = mean(140, 160, 60, 295), above = mean(30, 270, 26, 40);
  EXPECT_GT(left_console, between + 15);
  EXPECT_GT(right_console, between + 15);
  EXPECT_GT(left_console, above + 15);
  EXPECT_GT(right_console, above + 15);
}

}  // namespace
