// The dials' small print, read from each loaded module as the host reads
// it: the fuel dials' placard holds both its lines inside its frame, clear
// of it, their letters evenly spaced; "QTY" ends in a forked Y, not a T;
// the tachometers' "RPM" and engine letter are whole, separate,
// full-strength letters of readable height, evenly spaced, not a blur.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "common/dib.h"
#include "tests/gauges/indicators/indicator_rows.h"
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

// Inclusive runs of consecutive positions from `first` to `last` for which
// `inked` holds: a legend's lines (runs of rows) or letters (runs of
// columns; letters whose ink meets make one run).
struct InkRun {
  int first, last;
  int size() const { return last - first + 1; }
};

template <typename Inked>
std::vector<InkRun> runs(int first, int last, Inked inked) {
  std::vector<InkRun> out;
  for (int i = first; i <= last; ++i) {
    if (!inked(i)) continue;
    if (out.empty() || out.back().last != i - 1) out.push_back({i, i});
    out.back().last = i;
  }
  return out;
}

// The blank columns between each run and the next.
std::vector<int> gaps_between(const std::vector<InkRun>& letters) {
  std::vector<int> gaps;
  for (std::size_t i = 1; i < letters.size(); ++i) gaps.push_back(letters[i].first - letters[i - 1].last - 1);
  return gaps;
}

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
  const std::vector<InkRun> lines = runs(allowed.top, allowed.bottom, [&](int y) { return ink_per_row[y] > 0; });
  ASSERT_EQ(lines.size(), 2u) << "lines of print in the placard";
  for (const InkRun& line : lines) EXPECT_GE(line.size(), 5) << "line at rows " << line.first;
  // The lines fill the placard's width, give or take the clear margin.
  EXPECT_LE(ink_left - allowed.left + allowed.right - ink_right, 4)
      << "print spans columns " << ink_left << " to " << ink_right;
}

// Small capitals read as words only when their letters stand evenly: one
// letter a pixel further from its neighbour than the others splits the
// word ("DIE SEL", "W ITH"). Within each line every gap between letters is
// as wide as every other, and the gaps between words are wider.
TEST_P(FuelPlacard, LettersOfEachLineStandEvenlyApart) {
  const dib::Dib dial = dial_of(GetParam());
  ASSERT_EQ(dial.width, fuel_gauge.dial_size);
  Box frame{};
  ASSERT_TRUE(find_placard_frame(dial, frame));
  const Box inside{frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1};
  const auto ink = [&](int x, int y) { return luminance(dial, x, y) >= ink_luminance; };
  const std::vector<InkRun> lines = runs(inside.top, inside.bottom, [&](int y) {
    for (int x = inside.left; x <= inside.right; ++x)
      if (ink(x, y)) return true;
    return false;
  });
  // "DIESEL FUEL ONLY" and "READ WITH BOAT LEVEL".
  constexpr std::size_t words_per_line[] = {3, 4};
  ASSERT_EQ(lines.size(), std::size(words_per_line)) << "lines of print in the placard";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE("line at rows " + std::to_string(lines[i].first) + " to " + std::to_string(lines[i].last));
    const std::vector<InkRun> letters = runs(inside.left, inside.right, [&](int x) {
      for (int y = lines[i].first; y <= lines[i].last; ++y)
        if (ink(x, y)) return true;
      return false;
    });
    std::vector<int> gaps = gaps_between(letters);
    ASSERT_GT(gaps.size(), words_per_line[i]) << "too few letters standing apart";
    // The widest gaps are those between words.
    std::sort(gaps.begin(), gaps.end());
    const std::vector<int> between_letters(gaps.begin(), gaps.end() - (words_per_line[i] - 1));
    const int narrowest_between_words = gaps[gaps.size() - (words_per_line[i] - 1)];
    EXPECT_EQ(between_letters.front(), between_letters.back())
        << "gaps between letters from " << between_letters.front() << " to " << between_letters.back()
        << " columns";
    EXPECT_GE(between_letters.front(), 1) << "letters run together";
    EXPECT_GT(narrowest_between_words, between_letters.back()) << "words do not stand apart";
  }
}

INSTANTIATE_TEST_SUITE_P(FuelGauges, FuelPlacard, ::testing::ValuesIn(rows_of(fuel_gauge)),
                         RowName<&IndicatorRow::name>());

// The legends under the hub: the side word, "QTY" and "GAL", light on the
// near-black face, between the hub and the placard, in columns the
// numerals "0" and "100" keep out of.
class FuelLegends : public ::testing::TestWithParam<IndicatorRow> {};

// At five rows a hinted bold Y fills its fork into a bar, and "QTY" reads
// "QTT". The last letter of the stack's middle legend must be a Y: its top
// row two arms with a clear column between them, its foot one stem; and
// the letter before it a T: a bar across the top over one stem.
TEST_P(FuelLegends, QtyEndsInAForkedY) {
  const dib::Dib dial = dial_of(GetParam());
  ASSERT_EQ(dial.width, fuel_gauge.dial_size);
  Box frame{};
  ASSERT_TRUE(find_placard_frame(dial, frame));
  constexpr int face = 25, legend_ink = 232;  // about RGB 25, 25, 25 and 232, 232, 232
  constexpr int hub_radius = 8;
  const Box stack{45, fuel_gauge.pivot_y + hub_radius + 1, 95, frame.top - 1};
  const auto ink = [&](int x, int y) {
    return double(luminance(dial, x, y) - face) / (legend_ink - face) >= 0.25;
  };
  const auto row_inked = [&](int left, int right) {
    return [&, left, right](int y) {
      for (int x = left; x <= right; ++x)
        if (ink(x, y)) return true;
      return false;
    };
  };
  const std::vector<InkRun> legends = runs(stack.top, stack.bottom, row_inked(stack.left, stack.right));
  ASSERT_EQ(legends.size(), 3u) << "legends one above the other between the hub and the placard";
  const InkRun qty = legends[1];
  const std::vector<InkRun> letters = runs(stack.left, stack.right, [&](int x) {
    for (int y = qty.first; y <= qty.last; ++y)
      if (ink(x, y)) return true;
    return false;
  });
  ASSERT_EQ(letters.size(), 3u) << "letters standing apart in the legend at rows " << qty.first;

  // A letter's columns of ink in one of its rows.
  const auto strokes = [&](const InkRun& letter, int y) {
    return runs(letter.first, letter.last, [&](int x) { return ink(x, y); });
  };
  const auto rows_of_letter = [&](const InkRun& letter) {
    const std::vector<InkRun> rows = runs(qty.first, qty.last, row_inked(letter.first, letter.last));
    return rows.empty() ? InkRun{0, -1} : InkRun{rows.front().first, rows.back().last};
  };
  const InkRun t = letters[1], y = letters[2];
  const InkRun t_rows = rows_of_letter(t), y_rows = rows_of_letter(y);
  ASSERT_GE(y_rows.size(), 5) << "rows of the Y";
  ASSERT_GE(t_rows.size(), 5) << "rows of the T";

  const std::vector<InkRun> y_top = strokes(y, y_rows.first), y_foot = strokes(y, y_rows.last);
  EXPECT_EQ(y_top.size(), 2u) << "the Y's top row is not two arms apart";
  ASSERT_EQ(y_foot.size(), 1u) << "the Y's foot is not one stem";
  EXPECT_LE(y_foot[0].size(), 2) << "the Y's foot is not one stem";

  const std::vector<InkRun> t_top = strokes(t, t_rows.first), t_foot = strokes(t, t_rows.last);
  ASSERT_EQ(t_top.size(), 1u) << "the T's top row is not one bar";
  EXPECT_GE(t_top[0].size(), 3) << "the T's bar";
  ASSERT_EQ(t_foot.size(), 1u) << "the T's foot is not one stem";
  EXPECT_LE(t_foot[0].size(), 2) << "the T's foot is not one stem";
}

INSTANTIATE_TEST_SUITE_P(FuelGauges, FuelLegends, ::testing::ValuesIn(rows_of(fuel_gauge)),
                         RowName<&IndicatorRow::name>());

// A legend's letters in a box of the dial that holds nothing else: the rows
// and columns its ink reaches, how many letters (runs of columns with ink)
// it has, and how much of its ink is full strength.
struct Legend {
  int top = 0, bottom = -1;
  int letters = 0;
  std::vector<int> gaps;  // blank columns between one letter and the next
  double full_share = 0;
};

Legend read_legend(const dib::Dib& dial, const Box& box, int face, int ink) {
  Legend legend;
  legend.top = box.bottom + 1;
  int inked = 0, full = 0;
  const std::vector<InkRun> letters = runs(box.left, box.right, [&](int x) {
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
    return column;
  });
  legend.letters = static_cast<int>(letters.size());
  legend.gaps = gaps_between(letters);
  legend.full_share = inked ? double(full) / inked : 0;
  return legend;
}

class TachometerLegends : public ::testing::TestWithParam<IndicatorRow> {};

// "RPM" above the hub and the engine letter below it, in boxes the numerals
// keep out of.
TEST_P(TachometerLegends, RpmAndTheEngineLetterAreWholeCrispEvenlySpacedLetters) {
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
    // Evenly: "R PM" reads as two words.
    if (!legend.gaps.empty()) {
      const auto [narrowest, widest] = std::minmax_element(legend.gaps.begin(), legend.gaps.end());
      EXPECT_EQ(*narrowest, *widest) << "gaps between letters from " << *narrowest << " to " << *widest
                                     << " columns";
    }
    EXPECT_GE(legend.bottom - legend.top + 1, expected.rows) << "rows tall";
    // Strokes on whole pixels: most ink is at full strength, not smeared
    // over two half-lit pixels.
    EXPECT_GE(legend.full_share, 0.6);
  }
}

INSTANTIATE_TEST_SUITE_P(Tachometers, TachometerLegends, ::testing::ValuesIn(rows_of(tachometer)),
                         RowName<&IndicatorRow::name>());

}  // namespace
