// Where the letters of a hinted line stand. Hinting fits each glyph to whole
// pixels and so widens or narrows it by up to a pixel; origins spaced by the
// hinted advances leave the gaps between letters as uneven as those errors
// ("R PM", "DIE SEL"). Here each gap between one letter's ink and the next
// is the design's own gap between them (from the unhinted outlines) in whole
// pixels: all of a line's gaps moved alike so that its typical gap between
// letters is whole, then rounded, so that letters the design spaces alike
// stand alike. No gap is so small that two letters' ink touches, side by
// side or corner to corner; where their shapes allow (the foot of an A under
// the bar of a T) their boxes may meet.
#pragma once

#include <vector>

// The ink of one hinted glyph, row by row, in whole pixels from its origin.
struct InkRows {
  int top = 0;  // the first row's offset from the baseline, y downwards
  struct Span {
    int first, last;  // inked columns; first > last for a row without ink
  };
  std::vector<Span> rows;
};

// One glyph of a line: where the unhinted design puts it, how far its ink
// reaches there and once hinted, and its hinted advance.
struct LetterInk {
  double design_origin = 0;              // the design's pen position, from the line's start
  bool inked = false;                    // false for a space
  double design_left = 0, design_right = 0;  // unhinted ink, from the glyph's origin
  int left = 0, right = 0;               // hinted ink columns from its origin, right exclusive
  InkRows rows;                          // hinted ink, for the touching test
  double advance = 0;                    // hinted advance, letter and word spacing included
};

// The origin of each glyph, in whole pixels from the line's start.
std::vector<int> spaced_origins(const std::vector<LetterInk>& letters);
