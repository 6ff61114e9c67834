// What each of the six switch modules must be: the panel's table of the
// switches and of their resources, written out again independently of the
// build's own rows so that a slip in either shows.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

struct SwitchRow {
  const char* path;  // the built module
  std::string name;
  std::string tooltip;
  std::uint32_t plate_bitmap;
  int plate_colours;        // palette entries of the plate
  std::uint32_t lever_bitmap;  // lever down; lever up is the next id
  std::uint32_t variable;
  int box_x, box_y, box_width, box_height;
  std::uint32_t event;
  std::optional<std::uint32_t> record_variable;  // variant service handler only
};

inline const std::vector<SwitchRow>& switch_rows() {
  static const std::vector<SwitchRow> rows = {
      {MODULE_kel_jets, "kel_jets", "Water Jets", 0x1300, 174, 0x1400, 903,
       22, 3, 53, 138, 66482, std::nullopt},
      {MODULE_kel_mast, "kel_mast", "Mast Beacon Light", 0x100, 152, 0x1100, 368,
       25, 2, 51, 136, 66239, std::nullopt},
      {MODULE_kel_screen, "kel_screen", "Smoke Screen", 0x100, 149, 0x1100, 15,
       24, 1, 54, 136, 65559, std::nullopt},
      {MODULE_kel_running, "kel_running", "Navigation Lights", 0x1200, 161,
       0x1400, 619, 26, 0, 48, 137, 66379, 0},
      {MODULE_kel_search, "kel_search", "Search Lights", 0x1500, 137, 0x1400, 14,
       26, 0, 47, 138, 65751, 14},
      {MODULE_kel_dash, "kel_dash", "Panel Lights", 0x1200, 134, 0x1400, 10,
       23, 0, 46, 136, 65750, std::nullopt},
  };
  return rows;
}

// Shows a row by its module's name in test output.
inline void PrintTo(const SwitchRow& row, std::ostream* out) { *out << row.name; }

// Names the case after its module in test output.
struct SwitchRowName {
  template <typename Info>
  std::string operator()(const Info& info) const {
    return info.param.name;
  }
};
