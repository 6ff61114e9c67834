// The four needle instruments' pictures, as the host decodes them: black
// all around the dial and the needle, where the host sees through, the hub
// part of the needle, and the needle the same bytes in both modules of a
// pair. Their resources as such are checked with every module's against the
// panel's table (tests/modules).
#include <gtest/gtest.h>

#include "common/dib.h"
#include "tests/gauges/indicators/indicator_rows.h"
#include "tests/support/module_resources.h"

namespace {

constexpr WORD bitmap_type = bitmap_resource_type;

class IndicatorPictures : public ::testing::TestWithParam<IndicatorRow> {};

// Outside the bezel, and all around the needle, the host sees through.
TEST_P(IndicatorPictures, DialAndNeedleHaveBlackCorners) {
  const IndicatorRow& row = GetParam();
  const LibraryHandle module(row.path);
  ASSERT_NE(module.get(), nullptr) << row.path;
  for (const std::uint32_t id : {row.dial_bitmap, row.needle_bitmap}) {
    SCOPED_TRACE(id == row.dial_bitmap ? "dial" : "needle");
    const dib::Dib picture = decoded_bitmap(resource_bytes(module.get(), bitmap_type, static_cast<WORD>(id)));
    ASSERT_GT(picture.width, 0);
    ASSERT_GT(picture.height, 0);
    const int right = picture.width - 1, bottom = picture.height - 1;
    for (auto [x, y] : {std::pair{0, 0}, {right, 0}, {0, bottom}, {right, bottom}})
      EXPECT_EQ(dib::pixel_rgb(picture, x, y), 0u) << "corner " << x << ", " << y;
  }
}

TEST_P(IndicatorPictures, NeedleHubIsPartOfTheNeedle) {
  const IndicatorRow& row = GetParam();
  const LibraryHandle module(row.path);
  ASSERT_NE(module.get(), nullptr) << row.path;
  const dib::Dib needle = decoded_bitmap(resource_bytes(module.get(), bitmap_type, row.needle_bitmap));
  ASSERT_EQ(needle.width, row.instrument->needle_width);
  EXPECT_NE(dib::pixel_rgb(needle, row.instrument->hub_x, row.instrument->hub_y), 0u);
  // Lying flat, tip at the right: the pointer reaches the right edge on the
  // hub's row, and nothing stands above the needle's top edge.
  EXPECT_NE(dib::pixel_rgb(needle, needle.width - 1, row.instrument->hub_y), 0u);
  for (int x = 0; x < needle.width; ++x) EXPECT_EQ(dib::pixel_rgb(needle, x, 0), 0u) << x;
}

INSTANTIATE_TEST_SUITE_P(AllIndicators, IndicatorPictures, ::testing::ValuesIn(indicator_rows()),
                         RowName<&IndicatorRow::name>());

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
