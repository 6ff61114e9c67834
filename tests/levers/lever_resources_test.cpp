// kel_levers' resources through the Windows resource and version APIs:
// exactly five bitmaps and a version block in US English, in the panel's
// bitmap format and sizes; and what the pictures must show for the knobs and
// click areas to stand over the right lever: knobs on a see-through black
// surround, a background without black, legends at their columns and rows,
// consoles lighter than the panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <sstream>

#include "common/dib.h"
#include "tests/levers/lever_table.h"
#include "tests/support/module_resources.h"

namespace {

constexpr WORD bitmap_type = bitmap_resource_type;
constexpr WORD version_type = version_resource_type;

struct BitmapRow {
  std::uint32_t id;
  int width, height, palette_entries;
  DWORD bytes;
};

// Every bitmap of the module, with the size the panel's table gives.
const std::vector<BitmapRow> bitmap_rows = {
    {0x100, 300, 300, 256, 91064},
    {0x1100, 50, 60, 162, 3808},
    {0x1200, 50, 60, 160, 3800},
    {0x1300, 47, 35, 119, 2196},
    {0x1400, 47, 35, 127, 2228},
};

dib::Dib decode(const std::vector<std::uint8_t>& bytes) {
  dib::Dib picture;
  std::string error;
  EXPECT_TRUE(dib::decode_dib(bytes.data(), bytes.size(), picture, error)) << error;
  return picture;
}

std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t at) {
  std::uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

int luminance(std::uint32_t rgb) { return ((rgb >> 16 & 0xFF) * 3 + (rgb >> 8 & 0xFF) * 6 + (rgb & 0xFF)) / 10; }
bool is_white(std::uint32_t rgb) { return (rgb >> 16 & 0xFF) >= 235 && (rgb >> 8 & 0xFF) >= 235 && (rgb & 0xFF) >= 235; }

class LeverResources : public ::testing::Test {
 protected:
  LibraryHandle module{levers_path};

  dib::Dib picture(std::uint32_t id) { return decode(resource_bytes(module.get(), bitmap_type, id)); }
};

TEST_F(LeverResources, HoldExactlyFiveBitmapsAndOneVersionBlockInUsEnglish) {
  ASSERT_NE(module.get(), nullptr) << levers_path;
  const ResourceList list = list_resources(module.get());
  EXPECT_TRUE(list.names.empty()) << "named type or resource: " << list.names.front();
  decltype(list.entries) expected;
  for (const BitmapRow& row : bitmap_rows) expected[bitmap_type][row.id] = {us_english};
  expected[version_type][1] = {us_english};
  EXPECT_EQ(list.entries, expected);
  for (std::uint32_t page : resource_code_pages(PeFile::read(levers_path))) EXPECT_EQ(page, 0u);

  // Every element names one of them, and every one is named by an element.
  std::set<std::uint32_t> named = {0x100};
  for (const KnobRow& knob : knob_rows()) named.insert(knob.bitmap);
  std::set<std::uint32_t> held;
  for (const auto& [id, languages] : list.entries.at(bitmap_type)) held.insert(static_cast<std::uint32_t>(id));
  EXPECT_EQ(held, named);
}

TEST_F(LeverResources, BitmapsAreHeaderlessEightBitPicturesOfThePanelSizes) {
  for (const BitmapRow& row : bitmap_rows) {
    SCOPED_TRACE("bitmap 0x" + (std::ostringstream() << std::hex << row.id).str());
    const std::vector<std::uint8_t> bytes = resource_bytes(module.get(), bitmap_type, row.id);
    ASSERT_EQ(bytes.size(), row.bytes);
    const std::size_t stride = (row.width + 3) / 4 * 4;
    EXPECT_EQ(bytes.size(), 40 + 4 * row.palette_entries + stride * row.height);
    EXPECT_EQ(u32(bytes, 0), 40u);  // the information header, no file header
    EXPECT_EQ(static_cast<int>(u32(bytes, 4)), row.width);
    EXPECT_EQ(static_cast<int>(u32(bytes, 8)), row.height);  // positive: bottom row first
    EXPECT_EQ(bytes[12] | bytes[13] << 8, 1);                // planes
    EXPECT_EQ(bytes[14] | bytes[15] << 8, 8);                // bits per pixel
    EXPECT_EQ(u32(bytes, 16), 0u);                           // no compression
    EXPECT_EQ(u32(bytes, 20), stride * row.height);
    EXPECT_EQ(static_cast<int>(u32(bytes, 32)), row.palette_entries);
    EXPECT_EQ(u32(bytes, 36), 0u);
    const dib::Dib decoded = decode(bytes);
    EXPECT_EQ(static_cast<int>(decoded.palette.size()), row.palette_entries);
  }
}

TEST_F(LeverResources, VersionBlockNamesTheModule) { expect_version_block(levers_path, "levers"); }

TEST_F(LeverResources, KnobsStandOnAPureBlackSurround) {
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

TEST_F(LeverResources, BackgroundHoldsNoBlackAndItsLegendsStandAtTheirColumns) {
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
