#include "tools/art/letter_spacing.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

int round_half_up(double v) { return static_cast<int>(std::floor(v + 0.5)); }

const InkRows::Span* row_at(const InkRows& ink, int y) {
  const int index = y - ink.top;
  if (index < 0 || index >= static_cast<int>(ink.rows.size())) return nullptr;
  const InkRows::Span& span = ink.rows[static_cast<std::size_t>(index)];
  return span.first <= span.last ? &span : nullptr;
}

// The smallest origin for `next` at which no pixel of its ink is next to,
// or one row above or below and next to, a pixel of `previous` standing at
// `previous_origin`: one clear column between them wherever they face.
// INT_MIN when they share no rows.
int first_clear_origin(const InkRows& previous, int previous_origin, const InkRows& next) {
  int origin = INT_MIN;
  for (std::size_t i = 0; i < next.rows.size(); ++i) {
    const InkRows::Span& span = next.rows[i];
    if (span.first > span.last) continue;
    const int y = next.top + static_cast<int>(i);
    for (int dy = -1; dy <= 1; ++dy) {
      if (const InkRows::Span* facing = row_at(previous, y + dy))
        origin = std::max(origin, previous_origin + facing->last + 2 - span.first);
    }
  }
  return origin;
}

// The design's gap from each letter's ink to the one before it (none for
// spaces and the first letter), and whether a space stands between them.
struct DesignGap {
  bool exists = false;
  double width = 0;
  bool across_space = false;
};

std::vector<DesignGap> design_gaps(const std::vector<LetterInk>& letters) {
  std::vector<DesignGap> gaps(letters.size());
  const LetterInk* previous = nullptr;
  bool space = false;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    if (!letters[i].inked) {
      space = previous != nullptr;
      continue;
    }
    if (previous) {
      gaps[i] = {true,
                 letters[i].design_origin + letters[i].design_left -
                     (previous->design_origin + previous->design_right),
                 space};
    }
    previous = &letters[i];
    space = false;
  }
  return gaps;
}

// How far every design gap is moved before rounding: so far that the
// typical gap between two letters of a word (the median) is a whole number
// of pixels. Rounding the design's gaps as they stand would turn a spread
// of a few tenths (a straight stem beside a straight stem stands a little
// further off than beside a round) into a whole pixel here and none there.
double gap_shift(const std::vector<DesignGap>& gaps) {
  std::vector<double> within_words;
  for (const DesignGap& gap : gaps)
    if (gap.exists && !gap.across_space) within_words.push_back(gap.width);
  if (within_words.empty()) return 0;
  std::sort(within_words.begin(), within_words.end());
  const std::size_t n = within_words.size();
  const double median = n % 2 ? within_words[n / 2] : (within_words[n / 2 - 1] + within_words[n / 2]) / 2;
  return std::floor(median + 0.5) - median;
}

}  // namespace

std::vector<int> spaced_origins(const std::vector<LetterInk>& letters) {
  std::vector<int> origins(letters.size(), 0);
  const std::vector<DesignGap> gaps = design_gaps(letters);
  const double shift = gap_shift(gaps);
  int pen = 0;  // where an origin goes that follows from advances alone
  const LetterInk* previous = nullptr;
  int previous_origin = 0;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    const LetterInk& letter = letters[i];
    int origin = pen;
    if (letter.inked) {
      if (previous) {
        origin = previous_origin + previous->right + round_half_up(gaps[i].width + shift) - letter.left;
        origin = std::max(origin, first_clear_origin(previous->rows, previous_origin, letter.rows));
        // Ink that starts before the previous letter's does is not spacing
        // but overprinting; a letter never stands left of the one before.
        origin = std::max(origin, previous_origin + previous->left - letter.left + 1);
      }
      previous = &letter;
      previous_origin = origin;
    }
    origins[i] = origin;
    pen = origin + round_half_up(letter.advance);
  }
  return origins;
}
