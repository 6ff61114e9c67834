// The four needle instruments' resources through the Windows resource and
// version APIs: exactly a dial, a needle and a version block, in US English,
// in the panel's bitmap format and sizes, the needle the same bytes in both
// modules of a pair.
#include <gtest/gtest.h>

#include "common/dib.h"
#include "tests/indicators/indicator_rows.h"
#include "tests/support/module_resources.h"

namespace {

constexpr WORD bitmap_type = bitmap_resource_type;
constexpr WORD version_type = version_resource_type;

dib::Dib decode(const std::vector<std::uint8_t>& bytes) {
  dib::Dib picture;
  std::string error;
  EXPECT_TRUE(dib::decode_dib(bytes.data(), bytes.size(), picture, error)) << error;
  return picture;
}

void expect_black_corners(const dib::Dib& picture) {
  if (picture.width == 0 || picture.height == 0) return;
  const int right = picture.width - 1, bottom = picture.height - 1;
  for (auto [x, y] : {std::pair{0, 0}, {right, 0}, {0, bottom}, {right, bottom}})
    EXPECT_EQ(dib::pixel_rgb(picture, x, y), 0u) << "corner " << x << ", " << y;
}

class IndicatorResources : public ::testing::TestWithParam<IndicatorRow> {};

TEST_P(IndicatorResources, HoldExactlyADialANeedleAndAVersionBlockInUsEnglish) {
  const IndicatorRow& row = GetParam();
  const LibraryHandle module(row.path);
  ASSERT_NE(module.get(), nullptr) << row.path;
  const ResourceList list = list_resources(module.get());
  EXPECT_TRUE(list.names.empty()) << "named type or resource: " << list.names.front();
  const decltype(list.entries) expected = {
      {bitmap_type, {{row.dial_bitmap, {us_english}}, {row.needle_bitmap, {us_english}}}},
      {version_type, {{1, {us_english}}}},
  };
  EXPECT_EQ(list.entries, expected);
  for (std::uint32_t page : resource_code_pages(PeFile::read(row.path))) EXPECT_EQ(page, 0u);
}

TEST_P(IndicatorResources, BitmapsAreEightBitPicturesOfThePanelsSizes) {
  const IndicatorRow& row = GetParam();
  const Instrument& instrument = *row.instrument;
  const LibraryHandle module(row.path);
  ASSERT_NE(module.get(), nullptr) << row.path;
  const struct {
    const char* role;
    std::uint32_t id;
    std::size_t bytes;
    dib::PictureRules rules;
  } bitmaps[] = {
      {"dial", row.dial_bitmap, row.dial_bytes,
       {instrument.dial_size, instrument.dial_size, 8, 256, dib::Black::see_through, {}}},
      {"needle", row.needle_bitmap, row.needle_bytes,
       {instrument.needle_width, instrument.needle_height, 8, instrument.needle_colours,
        dib::Black::see_through, {}}},
  };
  for (const auto& bitmap : bitmaps) {
    SCOPED_TRACE(bitmap.role);
    const std::vector<std::uint8_t> bytes = resource_bytes(module.get(), bitmap_type, bitmap.id);
    ASSERT_EQ(bytes.size(), bitmap.bytes);
    const dib::Dib picture = decode(bytes);
    for (const std::string& problem : dib::check_picture(picture, bitmap.rules))
      ADD_FAILURE() << problem;
    // Outside the bezel, and all around the needle, the host sees through.
    expect_black_corners(picture);
  }
}

TEST_P(IndicatorResources, NeedleHubIsPartOfTheNeedle) {
  const IndicatorRow& row = GetParam();
  const LibraryHandle module(row.path);
  ASSERT_NE(module.get(), nullptr) << row.path;
  const dib::Dib needle = decode(resource_bytes(module.get(), bitmap_type, row.needle_bitmap));
  ASSERT_EQ(needle.width, row.instrument->needle_width);
  EXPECT_NE(dib::pixel_rgb(needle, row.instrument->hub_x, row.instrument->hub_y), 0u);
  // Lying flat, tip at the right: the pointer reaches the right edge on the
  // hub's row, and nothing stands above the needle's top edge.
  EXPECT_NE(dib::pixel_rgb(needle, needle.width - 1, row.instrument->hub_y), 0u);
  for (int x = 0; x < needle.width; ++x) EXPECT_EQ(dib::pixel_rgb(needle, x, 0), 0u) << x;
}

TEST_P(IndicatorResources, VersionBlockNamesTheModule) {
  expect_version_block(GetParam().path, GetParam().product_name);
}

INSTANTIATE_TEST_SUITE_P(AllIndicators, IndicatorResources, ::testing::ValuesIn(indicator_rows()),
                         IndicatorRowName());

// Both modules of a pair carry the same needle, byte for byte.
TEST(IndicatorPairs, NeedlePicturesAreIdenticalWithinEachPair) {
  const auto& rows = indicator_rows();
  for (std::size_t first = 0; first < rows.size(); ++first)
    for (std::size_t second = first + 1; second < rows.size(); ++second) {
      if (rows[first].instrument != rows[second].instrument) continue;
      SCOPED_TRACE(rows[first].name + " and " + rows[second].name);
      const LibraryHandle a(rows[first].path), b(rows[second].path);
      ASSERT_NE(a.get(), nullptr);
      ASSERT_NE(b.get(), nullptr);
      const auto needle_a = resource_bytes(a.get(), bitmap_type, rows[first].needle_bitmap);
      ASSERT_FALSE(needle_a.empty());
      EXPECT_EQ(needle_a, resource_bytes(b.get(), bitmap_type, rows[second].needle_bitmap));
      // The dials differ: each carries its own letter or side word.
      EXPECT_NE(resource_bytes(a.get(), bitmap_type, rows[first].dial_bitmap),
                resource_bytes(b.get(), bitmap_type, rows[second].dial_bitmap));
    }
}

}  // namespace
