// Where the art tool's letter spacing puts hinted letters: as far apart as
// the design has them, evenly where the design spaces them alike, never
// touching, and interlocking only where their shapes leave room.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tools/art/letter_spacing.h"

namespace {

// A hinted letter drawn as rows of '#' (ink) and '.' from its origin, the
// last row on the baseline; in the design it stands at `design_origin` and
// its ink reaches from design_left to design_right of that.
LetterInk letter(double design_origin, double design_left, double design_right,
                 const std::vector<std::string>& rows) {
  LetterInk ink;
  ink.design_origin = design_origin;
  ink.design_left = design_left;
  ink.design_right = design_right;
  ink.inked = true;
  ink.rows.top = 1 - static_cast<int>(rows.size());
  ink.left = 1 << 20;
  ink.right = -(1 << 20);
  for (const std::string& row : rows) {
    InkRows::Span span{0, -1};
    for (int x = 0; x < static_cast<int>(row.size()); ++x) {
      if (row[static_cast<std::size_t>(x)] != '#') continue;
      if (span.first > span.last) span.first = x;
      span.last = x;
    }
    if (span.first <= span.last) {
      ink.left = std::min(ink.left, span.first);
      ink.right = std::max(ink.right, span.last + 1);
    }
    ink.rows.rows.push_back(span);
  }
  ink.advance = ink.right + 1;
  return ink;
}

LetterInk space(double design_origin) {
  LetterInk ink;
  ink.design_origin = design_origin;
  ink.advance = 2;
  return ink;
}

const std::vector<std::string> stem = {"#", "#", "#", "#", "#"};
const std::vector<std::string> box3 = {"###", "#.#", "###", "#.#", "###"};
const std::vector<std::string> box4 = {"####", "#..#", "####", "#..#", "####"};
const std::vector<std::string> box5 = {"#####", "#...#", "#####", "#...#", "#####"};

// Blank columns between each inked letter's ink and the next one's.
std::vector<int> gaps(const std::vector<LetterInk>& letters, const std::vector<int>& origins) {
  std::vector<int> out;
  const LetterInk* previous = nullptr;
  int previous_origin = 0;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    if (!letters[i].inked) continue;
    if (previous) out.push_back(origins[i] + letters[i].left - (previous_origin + previous->right));
    previous = &letters[i];
    previous_origin = origins[i];
  }
  return out;
}

// Whether any ink pixel of one letter is next to (side or corner) an ink
// pixel of another.
bool letters_touch(const std::vector<LetterInk>& letters, const std::vector<int>& origins) {
  std::vector<std::set<std::pair<int, int>>> pixels(letters.size());
  for (std::size_t i = 0; i < letters.size(); ++i) {
    const InkRows& rows = letters[i].rows;
    for (std::size_t r = 0; r < rows.rows.size(); ++r)
      for (int x = rows.rows[r].first; x <= rows.rows[r].last; ++x)
        pixels[i].insert({origins[i] + x, rows.top + static_cast<int>(r)});
  }
  for (std::size_t i = 0; i < letters.size(); ++i)
    for (std::size_t j = i + 1; j < letters.size(); ++j)
      for (const auto& [x, y] : pixels[i])
        for (int dx = -1; dx <= 1; ++dx)
          for (int dy = -1; dy <= 1; ++dy)
            if (pixels[j].count({x + dx, y + dy})) return true;
  return false;
}

// Letters the design spaces alike stand alike, though hinting made them
// narrower or wider than drawn and the design's gaps differ by a few
// tenths: "R PM" and "DIE SEL" were a whole pixel more in one gap.
TEST(LetterSpacing, GapsTheDesignMakesAlikeComeOutEqual) {
  const struct {
    const char* what;
    std::vector<double> design_gaps;
    int expected_gap;
  } cases[] = {
      {"RPM, letter-spaced", {1.95, 2.15}, 2},
      {"DIESEL at eight pixels", {1.2, 1.57, 1.1, 1.3, 1.2}, 1},
      {"gaps around a half pixel", {0.45, 0.6, 0.55}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Hinted letters 3 to 5 columns wide, the design's 4.3 each.
    const std::vector<std::string>* shapes[] = {&box5, &box3, &box4, &box5, &box3, &box4};
    std::vector<LetterInk> letters;
    double pen = 0;
    for (std::size_t i = 0; i <= c.design_gaps.size(); ++i) {
      letters.push_back(letter(pen, 0.5, 4.8, *shapes[i % 6]));
      if (i < c.design_gaps.size()) pen += 4.3 + c.design_gaps[i];
    }
    const std::vector<int> origins = spaced_origins(letters);
    for (int gap : gaps(letters, origins)) EXPECT_EQ(gap, c.expected_gap);
    EXPECT_FALSE(letters_touch(letters, origins));
  }
}

// However tight the design, letters never touch: neither side by side nor
// corner to corner.
TEST(LetterSpacing, LettersNeverTouch) {
  const std::vector<std::string> backslash = {"#....", ".#...", "..#..", "...#.", "....#"};
  // A dash one row above the foot of the backslash.
  const std::vector<std::string> dash = {".....", ".....", ".....", "#####", "....."};
  const struct {
    const char* what;
    std::vector<std::string> first, second;
    double design_gap;
  } cases[] = {
      {"two stems a fifth of a pixel apart", stem, stem, 0.2},
      {"two boxes overlapping in the design", box4, box4, -0.8},
      {"corner to corner", backslash, dash, -3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<LetterInk> letters = {
        letter(0, 0, static_cast<double>(c.first[0].size()), c.first),
        letter(static_cast<double>(c.first[0].size()) + c.design_gap, 0, 5, c.second)};
    const std::vector<int> origins = spaced_origins(letters);
    EXPECT_FALSE(letters_touch(letters, origins)) << "second letter at " << origins[1];
  }
}

// Where the shapes leave room, letters the design sets close interlock as
// drawn: the bar of a T over the empty corner beside an A's peak.
TEST(LetterSpacing, ShapesThatLeaveRoomMayShareColumns) {
  const std::vector<std::string> a = {"..#..", ".#.#.", "#...#", "#####", "#...#"};
  const std::vector<std::string> t = {"#####", "..#..", "..#..", "..#..", "..#.."};
  const std::vector<LetterInk> letters = {letter(0, 0, 5, a), letter(4.5, 0, 5, t)};
  const std::vector<int> origins = spaced_origins(letters);
  EXPECT_FALSE(letters_touch(letters, origins));
  // The A's last column holds ink only in its lower rows, so the T's bar
  // may start right beside it.
  EXPECT_EQ(gaps(letters, origins), std::vector<int>{0});
  // A letter never starts left of the one before.
  EXPECT_GT(origins[1] + letters[1].left, origins[0] + letters[0].left);
}

// A space is as wide as the design has it, and wider than the gaps between
// letters around it.
TEST(LetterSpacing, WordsStandApartByTheDesignsSpace) {
  const std::vector<LetterInk> letters = {letter(0, 0.7, 4.3, box4), letter(5.3, 0.7, 4.3, box4), space(10.6),
                                          letter(13.6, 0.7, 4.3, box4), letter(18.9, 0.7, 4.3, box4)};
  const std::vector<int> origins = spaced_origins(letters);
  // Within words 5.3 - 4.3 + 0.7 = 1.7: shifted with the line's typical gap
  // to 2; between words 13.6 + 0.7 - (5.3 + 4.3) = 4.7, shifted alike to 5.
  EXPECT_EQ(gaps(letters, origins), (std::vector<int>{2, 5, 2}));
}

}  // namespace
