// What each of the six switch modules must be where switches differ: the
// panel's table of the switches and of their resources, written out again independently of the
// build's own rows so that a slip in either shows.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/row_name.h"

struct SwitchRow {
  const char* path;  // the built module
  std::string name;
  std::uint32_t plate_bitmap;
  int plate_colours;        // palette entries of the plate
  std::uint32_t lever_bitmap;  // lever down; lever up is the next id
  std::uint32_t variable;
  int box_x, box_y, box_width, box_height;
  std::uint32_t event;
};

inline const std::vector<SwitchRow>& switch_rows() {
  static const std::vector<SwitchRow> rows = {
      {MODULE_kel_jets, "kel_jets", 0x1300, 174, 0x1400, 903,
       22, 3, 53, 138, 66482},
      {MODULE_kel_mast, "kel_mast", 0x100, 152, 0x1100, 368,
       25, 2, 51, 136, 66239},
      {MODULE_kel_screen, "kel_screen", 0x100, 149, 0x1100, 15,
       24, 1, 54, 136, 65559},
      {MODULE_kel_running, "kel_running", 0x1200, 161,
       0x1400, 619, 26, 0, 48, 137, 66379},
      {MODULE_kel_search, "kel_search", 0x1500, 137, 0x1400, 14,
       26, 0, 47, 138, 65751},
      {MODULE_kel_dash, "kel_dash", 0x1200, 134, 0x1400, 10,
       23, 0, 46, 136, 65750},
  };
  return rows;
}

// Shows a row by its module's name in test output.
inline void PrintTo(const SwitchRow& row, std::ostream* out) { *out << row.name; }
