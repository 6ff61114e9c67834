// Every module's resources, as the panel's table of them gives them: each
// bitmap's id, size, depth, palette and bytes, and the name the version
// block gives. Written out independently of the build's rows, so that a slip
// in either shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "common/dib.h"
#include "tests/support/row_name.h"

// Holds the expected resources of each module as rows for the parameterised tests: a module row
// owns its list of bitmap rows, and the tests look each bitmap up by id and compare the bytes
// found with the row. The table is built once, on the first call, and handed out by constant
// reference, so the rows stay in place for the rest of the run. The figures within a bitmap row
// depend on one another: a change of size, depth or palette has to change the byte count as well.
struct BitmapRow {
  std::uint32_t id;
  const char* role;
  int width, height, bits;
  int palette_entries;  // 0 at 24 bits
  // 40 header bytes, 4 for each palette entry, then the pixel rows, each padded to a multiple of
  // 4. So 37 x 6 at 8 bits with 256 colours takes 40 + 1024 + 40 * 6 = 1304.
  std::size_t bytes;
  dib::Black black = dib::Black::see_through;  // forbidden: a picture under everything
};

struct ModuleResources {
  std::string module;
  std::string product_name;  // "ProductName" and "FileDescription"
  std::vector<BitmapRow> bitmaps;
};

inline const std::vector<ModuleResources>& resource_table() {
  static const std::vector<ModuleResources> table = {
      {"kel_jets", "jets",
       {{0x1300, "background", 100, 140, 8, 174, 14736},
        {0x1400, "lever down", 100, 140, 24, 0, 42040},
        {0x1401, "lever up", 100, 140, 24, 0, 42040}}},
      {"kel_mast", "mast",
       {{0x100, "background", 100, 140, 8, 152, 14648},
        {0x1100, "lever down", 100, 140, 24, 0, 42040},
        {0x1101, "lever up", 100, 140, 24, 0, 42040}}},
      {"kel_levers", "levers",
       {{0x100, "background", 300, 300, 8, 256, 91064, dib::Black::forbidden},
        {0x1100, "left throttle knob", 50, 60, 8, 162, 3808},
        {0x1200, "right throttle knob", 50, 60, 8, 160, 3800},
        {0x1300, "left pitch knob", 47, 35, 8, 119, 2196},
        {0x1400, "right pitch knob", 47, 35, 8, 127, 2228}}},
      {"kel_screen", "screen",
       {{0x100, "background", 100, 140, 8, 149, 14636},
        {0x1100, "lever down", 100, 140, 24, 0, 42040},
        {0x1101, "lever up", 100, 140, 24, 0, 42040}}},
      {"kel_running", "kel_running",
       {{0x1200, "background", 100, 140, 8, 161, 14684},
        {0x1400, "lever down", 100, 140, 24, 0, 42040},
        {0x1401, "lever up", 100, 140, 24, 0, 42040}}},
      {"kel_tach_stbd", "tach_stbd",
       {{0x1100, "needle", 37, 6, 8, 256, 1304},
        {0x1200, "dial", 68, 68, 8, 256, 5688}}},
      {"kel_tach_port", "tach_port",
       {{0x100, "dial", 68, 68, 8, 256, 5688},
        {0x1100, "needle", 37, 6, 8, 256, 1304}}},
      {"kel_tank_port", "tank_port",
       {{0x100, "dial", 150, 150, 8, 256, 23864},
        {0x1100, "needle", 82, 16, 8, 36, 1528}}},
      {"kel_search", "search",
       {{0x1400, "lever down", 100, 140, 24, 0, 42040},
        {0x1401, "lever up", 100, 140, 24, 0, 42040},
        {0x1500, "background", 100, 140, 8, 137, 14588}}},
      {"kel_tank_stbd", "tank_stbd",
       {{0x1100, "needle", 82, 16, 8, 36, 1528},
        {0x1200, "dial", 150, 150, 8, 256, 23864}}},
      {"kel_dash", "dash",
       {{0x1200, "background", 100, 140, 8, 134, 14576},
        {0x1400, "lever down", 100, 140, 24, 0, 42040},
        {0x1401, "lever up", 100, 140, 24, 0, 42040}}},
  };
  return table;
}

// GoogleTest finds this by argument-dependent lookup and shows a row as its module name instead of
// a dump of its bytes.
inline void PrintTo(const ModuleResources& row, std::ostream* out) { *out << row.module; }
