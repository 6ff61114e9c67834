// What each of the four needle instrument modules must be, written out again
// independently of the build's own rows so that a slip in either shows.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/row_name.h"

struct MapPoint {
  int x, y;
  double value;
};

// What both modules of a pair share.
struct Instrument {
  int dial_size;           // the dial is square
  int pivot_x, pivot_y;    // on the dial
  int hub_x, hub_y;        // in the needle picture
  int needle_width, needle_height;
  MapPoint map[3];
  bool clamped;            // the value limited to 0..100 before the host sees it
  std::vector<double> marks;  // the values of the dial's numerals, each with a long tick
  double tick_radius;      // from the pivot, in the middle of the long ticks
  double numeral_radius;   // from the pivot, about the middle of the numerals
  double pointer_from;     // from the pivot outwards only the pointer, no tail or hub
};

inline const Instrument tachometer = {
    68, 33, 33, 11, 3, 37, 6,
    {{48, 12, 0.0}, {54, 18, 500.0}, {43, 11, 4000.0}},
    false,
    {500, 1000, 1500, 2000, 2500, 3000, 3500, 4000},
    27.0, 18.8, 14.0,
};

inline const Instrument fuel_gauge = {
    150, 75, 75, 22, 8, 82, 16,
    {{34, 83, 0.0}, {90, 31, 50.0}, {109, 101, 100.0}},
    true,
    {0, 25, 50, 75, 100},
    59.5, 44.0, 26.0,
};

struct IndicatorRow {
  const char* path;  // the built module
  std::string name;
  std::uint32_t dial_bitmap;
  std::uint32_t needle_bitmap;
  std::uint32_t variable;
  const Instrument* instrument;
};

inline const std::vector<IndicatorRow>& indicator_rows() {
  static const std::vector<IndicatorRow> rows = {
      {MODULE_kel_tach_port, "kel_tach_port", 0x100, 0x1100, 390,
       &tachometer},
      {MODULE_kel_tach_stbd, "kel_tach_stbd", 0x1200, 0x1100, 429,
       &tachometer},
      {MODULE_kel_tank_port, "kel_tank_port", 0x100, 0x1100, 304,
       &fuel_gauge},
      {MODULE_kel_tank_stbd, "kel_tank_stbd", 0x1200, 0x1100, 303,
       &fuel_gauge},
  };
  return rows;
}

inline void PrintTo(const IndicatorRow& row, std::ostream* out) { *out << row.name; }
