// The dials' small print, read from each loaded module as the host reads
// it: the fuel dials' placard holds both its lines inside its frame, clear
// of it; the tachometers' "RPM" and engine letter are whole, separate,
// full-strength letters of readable height, not a blur.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/dib.h"
#include "tests/indicators/indicator_rows.h"
#include "tests/support/module_resources.h"

namespace {

constexpr WORD bitmap_type = 2;

dib::Dib dial_of(const IndicatorRow& row) {
  const LibraryHandle module(row.path);
  EXPECT_NE(module.get(), nullptr) << row.path;
  dib::Dib picture;
  if (!module.get()) return picture;
  const std::vector<std::uint8_t> bytes = resource_bytes(module.get(), bitmap_type, row.dial_bitmap);
  std::string error;
  EXPECT_TRUE(dib::decode_dib(bytes.data(), bytes.size(), picture, error)) << error;
  return picture;
}

int luminance(const dib::Dib& picture, int x, int y) {
  const std::uint32_t c = dib::pixel_rgb(picture, x, y);
  return static_cast<int>(((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF)) / 3;
}

std::vector<IndicatorRow> rows_of(const Instrument& instrument) {
  std::vector<IndicatorRow> rows;
  for (const IndicatorRow& row : indicator_rows())
    if (row.instrument == &instrument) rows.push_back(row);
  return rows;
}

// Inclusive pixel bounds.
struct Box {
  int left, top, right, bottom;
};

// The fuel dials' placard: a mid grey one-pixel frame around a dark fill,
// under "GAL", holding two lines of light capitals.
constexpr int placard_frame_luminance = 119;  // about RGB 118, 118, 123
constexpr int frame_tolerance = 16;
constexpr int placard_fill_luminance = 45;    // about RGB 44, 44, 47
constexpr int placard_text_luminance = 212;   // about RGB 212, 212, 212
// A pixel is ink from a quarter of the way from the fill to the text.
constexpr int ink_luminance = placard_fill_luminance + (placard_text_luminance - placard_fill_luminance) / 4;

bool is_frame(const dib::Dib& dial, int x, int y) {
  return std::abs(luminance(dial, x, y) - placard_frame_luminance) <= frame_tolerance;
}

// The frame: the only two rows below the face's centre with a long run of
// frame grey, and the two columns that are frame grey all the way between.
bool find_placard_frame(const dib::Dib& dial, Box& frame) {
  std::vector<int> rows;
  for (int y = dial.height / 2; y < dial.height; ++y) {
    int run = 0, longest = 0;
    for (int x = 0; x < dial.width; ++x) {
      run = is_frame(dial, x, y) ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    if (longest >= dial.width / 3) rows.push_back(y);
  }
  if (rows.size() != 2) {
    ADD_FAILURE() << rows.size() << " rows look like a placard's top or bottom edge, not 2";
    return false;
  }
  std::vector<int> columns;
  for (int x = 0; x < dial.width; ++x) {
    bool whole = true;
    // Between the rounded corners.
    for (int y = rows[0] + 3; y <= rows[1] - 3 && whole; ++y) whole = is_frame(dial, x, y);
    if (whole) columns.push_back(x);
  }
  if (columns.size() != 2) {
    ADD_FAILURE() << columns.size() << " columns look like a placard's side, not 2";
    return false;
  }
  frame = {columns[0], rows[0], columns[1], rows[1]};
  return true;
}

class FuelPlacard : public ::testing::TestWithParam<IndicatorRow> {};

TEST_P(FuelPlacard, BothLinesLieInsideTheFrameAndClearOfIt) {
  const dib::Dib dial = dial_of(GetParam());
  ASSERT_EQ(dial.width, fuel_gauge.dial_size);
  Box frame{};
  ASSERT_TRUE(find_placard_frame(dial, frame));
  SCOPED_TRACE("frame columns " + std::to_string(frame.left) + " to " + std::to_string(frame.right) +
               ", rows " + std::to_string(frame.top) + " to " + std::to_string(frame.bottom));

  // Ink may stand only a pixel or more inside the frame: not on it, not in
  // the row or column next to it, not in the pixels just outside it.
  const Box allowed{frame.left + 2, frame.top + 2, frame.right - 2, frame.bottom - 2};
  std::vector<int> ink_per_row(dial.height, 0);
  int ink_left = dial.width, ink_right = -1;
  for (int y = frame.top - 1; y <= frame.bottom + 1; ++y)
    for (int x = frame.left - 1; x <= frame.right + 1; ++x) {
      const bool in_frame_box = x >= frame.left && x <= frame.right && y >= frame.top && y <= frame.bottom;
      const bool on_side = x == frame.left || x == frame.right, on_edge = y == frame.top || y == frame.bottom;
      if (in_frame_box && (on_side || on_edge)) {
        // The corners may be rounded off over two pixels; the straight
        // edges between them are frame grey, with no print over them.
        const bool near_corner = (on_side && (y < frame.top + 3 || y > frame.bottom - 3)) ||
                                 (on_edge && (x < frame.left + 3 || x > frame.right - 3));
        if (!near_corner) {
          EXPECT_TRUE(is_frame(dial, x, y)) << "frame broken at " << x << ", " << y;
        }
        continue;
      }
      if (luminance(dial, x, y) < ink_luminance) continue;
      const bool inside = x >= allowed.left && x <= allowed.right && y >= allowed.top && y <= allowed.bottom;
      EXPECT_TRUE(inside) << "text at " << x << ", " << y << " touches or leaves the frame";
      if (!inside) continue;
      ++ink_per_row[y];
      ink_left = std::min(ink_left, x);
      ink_right = std::max(ink_right, x);
    }

  // Two lines: two runs of rows holding ink, each tall enough for capitals
  // that read (five rows), with clear rows between them.
  std::vector<std::pair<int, int>> lines;
  for (int y = allowed.top; y <= allowed.bottom; ++y) {
    if (ink_per_row[y] == 0) continue;
    if (lines.empty() || lines.back().second != y - 1) lines.push_back({y, y});
    lines.back().second = y;
  }
  ASSERT_EQ(lines.size(), 2u) << "lines of print in the placard";
  for (const auto& [top, bottom] : lines) EXPECT_GE(bottom - top + 1, 5) << "line at rows " << top;
  // The lines fill the placard's width, give or take the clear margin.
  EXPECT_LE(ink_left - allowed.left + allowed.right - ink_right, 4)
      << "print spans columns " << ink_left << " to " << ink_right;
}

INSTANTIATE_TEST_SUITE_P(FuelGauges, FuelPlacard, ::testing::ValuesIn(rows_of(fuel_gauge)),
                         IndicatorRowName());

// A legend's letters in a box of the dial that holds nothing else: the rows
// and columns its ink reaches, how many letters (runs of columns with ink)
// it has, and how much of its ink is full strength.
struct Legend {
  int top = 0, bottom = -1;
  int letters = 0;
  double full_share = 0;
};

Legend read_legend(const dib::Dib& dial, const Box& box, int face, int ink) {
  Legend legend;
  legend.top = box.bottom + 1;
  int inked = 0, full = 0;
  bool previous_column = false;
  for (int x = box.left; x <= box.right; ++x) {
    bool column = false;
    for (int y = box.top; y <= box.bottom; ++y) {
      const double strength = double(luminance(dial, x, y) - face) / (ink - face);
      if (strength < 0.25) continue;
      column = true;
      ++inked;
      if (strength >= 0.75) ++full;
      legend.top = std::min(legend.top, y);
      legend.bottom = std::max(legend.bottom, y);
    }
    if (column && !previous_column) ++legend.letters;
    previous_column = column;
  }
  legend.full_share = inked ? double(full) / inked : 0;
  return legend;
}

class TachometerLegends : public ::testing::TestWithParam<IndicatorRow> {};

// "RPM" above the hub and the engine letter below it, in boxes the numerals
// keep out of.
TEST_P(TachometerLegends, RpmAndTheEngineLetterAreWholeCrispLetters) {
  const dib::Dib dial = dial_of(GetParam());
  ASSERT_EQ(dial.width, tachometer.dial_size);
  constexpr int face = 40, legend_ink = 226;  // about RGB 38, 40, 43 and 224, 226, 229
  const struct {
    const char* what;
    Box box;
    int letters;
    int rows;
  } legends[] = {
      {"RPM", {22, 19, 45, 29}, 3, 6},
      {"engine letter", {26, 36, 37, 48}, 1, 7},
  };
  for (const auto& expected : legends) {
    SCOPED_TRACE(expected.what);
    const Legend legend = read_legend(dial, expected.box, face, legend_ink);
    EXPECT_EQ(legend.letters, expected.letters) << "letters standing apart";
    EXPECT_GE(legend.bottom - legend.top + 1, expected.rows) << "rows tall";
    // Strokes on whole pixels: most ink is at full strength, not smeared
    // over two half-lit pixels.
    EXPECT_GE(legend.full_share, 0.6);
  }
}

INSTANTIATE_TEST_SUITE_P(Tachometers, TachometerLegends, ::testing::ValuesIn(rows_of(tachometer)),
                         IndicatorRowName());

}  // namespace
