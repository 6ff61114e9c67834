// The six switch modules' pictures, read from each loaded module and
// decoded as the host decodes them: the plate's bands, frames and centred
// legends, and the two lever pictures, the same bytes in every module.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/dib.h"
#include "host/loading/loaded_gauge.h"
#include "tests/support/module_resources.h"
#include "tests/gauges/switches/switch_rows.h"

namespace {

constexpr std::uint32_t frame_grey = 0xCCCCCC;
constexpr std::uint32_t fill_grey = 0x191919;
constexpr std::uint32_t legend_grey = 0xE5E5E5;

std::vector<std::uint8_t> bitmap_bytes(const gauge_host::LoadedGauge& gauge, std::uint32_t id) {
  auto bytes = gauge.bitmap_resource(id);
  return bytes ? *bytes : std::vector<std::uint8_t>{};
}

bool is_grey(std::uint32_t c) { return (c >> 16 & 0xFF) == (c >> 8 & 0xFF) && (c & 0xFF) == (c >> 8 & 0xFF); }

// The legend of one framed panel: its lines as runs of rows that hold
// anything but the fill, each with the columns its capitals reach.
struct LegendLine {
  int top = 0, bottom = 0, left = 0, right = 0;
  std::uint32_t brightest = 0;
};

std::vector<LegendLine> check_panel(const dib::Dib& plate, int top, int bottom) {
  std::vector<LegendLine> lines;
  bool in_line = false;
  for (int y = top; y <= bottom; ++y) {
    bool row_has_legend = false;
    for (int x = 0; x < plate.width; ++x) {
      const std::uint32_t c = dib::pixel_rgb(plate, x, y);
      if (y == top || y == bottom || x == 0 || x == plate.width - 1) {
        EXPECT_EQ(c, frame_grey) << "frame at " << x << ", " << y;
        continue;
      }
      if (c == fill_grey) continue;
      // Legend pixels: greys from the fill up to the legend colour.
      EXPECT_TRUE(is_grey(c) && c > fill_grey && c <= legend_grey)
          << "pixel " << x << ", " << y << " is " << std::hex << c;
      if (!row_has_legend && !in_line) lines.push_back({y, y, x, x, 0});
      row_has_legend = true;
      LegendLine& line = lines.back();
      line.bottom = y;
      line.left = std::min(line.left, x);
      line.right = std::max(line.right, x);
      line.brightest = std::max(line.brightest, c);
    }
    in_line = row_has_legend;
  }
  return lines;
}

void expect_centred(const LegendLine& line, int width, const std::string& what) {
  const int left_margin = line.left;
  const int right_margin = width - 1 - line.right;
  EXPECT_LE(std::abs(left_margin - right_margin), 1)
      << what << " reaches columns " << line.left << " to " << line.right;
  // Full-strength capitals, not a blur: the strokes reach the legend colour.
  EXPECT_EQ(line.brightest, legend_grey) << what;
}

class SwitchPictures : public ::testing::TestWithParam<SwitchRow> {};

TEST_P(SwitchPictures, PlateHasTwoFramedLegendPanelsAroundABlackField) {
  const SwitchRow& row = GetParam();
  gauge_host::LoadedGauge gauge(row.path);
  const dib::Dib plate = decoded_bitmap(bitmap_bytes(gauge, row.plate_bitmap));
  ASSERT_EQ(plate.width, 100);
  ASSERT_EQ(plate.height, 140);
  ASSERT_EQ(plate.bits, 8);
  ASSERT_EQ(static_cast<int>(plate.palette.size()), row.plate_colours);
  EXPECT_EQ(plate.palette[0], 0u) << "pure black must be palette entry 0";

  for (int y = 43; y <= 114; ++y)
    for (int x = 0; x < 100; ++x) ASSERT_EQ(dib::pixel_rgb(plate, x, y), 0u) << x << ", " << y;

  const std::vector<LegendLine> top = check_panel(plate, 0, 42);
  ASSERT_EQ(top.size(), 2u) << "the system's name on two lines";
  expect_centred(top[0], 100, "top legend, first line");
  expect_centred(top[1], 100, "top legend, second line");
  const std::vector<LegendLine> bottom = check_panel(plate, 115, 139);
  ASSERT_EQ(bottom.size(), 1u) << "one word below";
  expect_centred(bottom[0], 100, "bottom legend");
}

TEST_P(SwitchPictures, LeverPicturesAreTheSharedOnes) {
  const SwitchRow& row = GetParam();
  gauge_host::LoadedGauge gauge(row.path);
  const gauge_host::LoadedGauge reference(switch_rows().front().path);
  const std::uint32_t reference_id = switch_rows().front().lever_bitmap;
  for (std::uint32_t picture : {0u, 1u}) {
    const auto bytes = bitmap_bytes(gauge, row.lever_bitmap + picture);
    ASSERT_FALSE(bytes.empty()) << "lever picture " << picture;
    EXPECT_TRUE(bytes == bitmap_bytes(reference, reference_id + picture))
        << "lever picture " << picture << " differs from " << switch_rows().front().name << "'s";
  }
}

INSTANTIATE_TEST_SUITE_P(AllSwitches, SwitchPictures, ::testing::ValuesIn(switch_rows()),
                         RowName<&SwitchRow::name>());

// The lever pictures themselves, checked once (they are the same everywhere).
struct LeverCase {
  const char* name;
  std::uint32_t offset;  // from the module's first lever id
  dib::Box reach;        // of collar and lever, inclusive
  int handle_top, handle_bottom;  // rows of the handle outside the collar
};

class LeverPicture : public ::testing::TestWithParam<LeverCase> {};

TEST_P(LeverPicture, CollarAndChromeLeverFillExactlyTheirBox) {
  const LeverCase& lever = GetParam();
  const SwitchRow& row = switch_rows().front();
  gauge_host::LoadedGauge gauge(row.path);
  const dib::Dib picture = decoded_bitmap(bitmap_bytes(gauge, row.lever_bitmap + lever.offset));
  ASSERT_EQ(picture.width, 100);
  ASSERT_EQ(picture.height, 140);
  ASSERT_EQ(picture.bits, 24);

  dib::PictureRules rules;
  rules.width = 100;
  rules.height = 140;
  rules.bits = 24;
  rules.content = lever.reach;
  for (const std::string& problem : dib::check_picture(picture, rules)) ADD_FAILURE() << problem;

  // A round collar about 45 pixels across: its middle row spans the box.
  int first = -1, last = -1;
  for (int x = 0; x < 100; ++x) {
    if (dib::pixel_rgb(picture, x, 78) != 0) {
      if (first < 0) first = x;
      last = x;
    }
  }
  EXPECT_EQ(first, 27);
  EXPECT_EQ(last, 71);
  // A red centre, either side of the pivot.
  for (int x : {38, 61}) {
    const std::uint32_t c = dib::pixel_rgb(picture, x, 78);
    const int r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
    EXPECT_TRUE(r > 120 && g < r / 2 && b < r / 2) << "collar centre at " << x << " is " << std::hex << c;
  }
  // Chrome: the handle has bright highlights and dark shades.
  int brightest = 0, darkest = 255;
  for (int y = lever.handle_top; y <= lever.handle_bottom; ++y) {
    for (int x = 0; x < 100; ++x) {
      const std::uint32_t c = dib::pixel_rgb(picture, x, y);
      if (c == 0) continue;
      const int level = ((c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF)) / 3;
      brightest = std::max(brightest, level);
      darkest = std::min(darkest, level);
    }
  }
  EXPECT_GE(brightest, 230);
  EXPECT_LE(darkest, 100);
}

INSTANTIATE_TEST_SUITE_P(BothPositions, LeverPicture,
                         ::testing::Values(LeverCase{"down", 0, {27, 56, 71, 139}, 101, 139},
                                           LeverCase{"up", 1, {27, 15, 71, 100}, 15, 55}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
