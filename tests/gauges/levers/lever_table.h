// What kel_levers must be: its knobs and click areas as the panel's tables
// give them, written out again independently of the module's source so that
// a slip in either shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/module_interface.h"

struct KnobRow {
  std::string name;
  std::uint32_t bitmap;
  int width, height;        // of the knob picture
  int palette_entries;
  int x, y;                 // top-left corner while the variable reads 0
  std::uint32_t variable;   // moves the knob vertically
  std::uint64_t scale_bits; // the vertical scale, as the host reads it
  std::uint32_t raise, lower;  // events of the upper and lower click area
  double step;              // what one event moves the variable in the host model
  double full;              // the variable at full travel in the host model
};

inline constexpr std::uint64_t throttle_scale_bits = 0xBF873C9DCA87F400;  // -0.0113460853035523
inline constexpr std::uint64_t pitch_scale_bits = 0xC069400000000000;     // -202.0

// In drawing order, after the background.
inline const std::vector<KnobRow>& knob_rows() {
  static const std::vector<KnobRow> rows = {
      {"left throttle", 0x1100, 50, 60, 162, 81, 203, 128, throttle_scale_bits, 65964, 65966, 1024, 16384},
      {"right throttle", 0x1200, 50, 60, 160, 168, 203, 163, throttle_scale_bits, 65969, 65971, 1024, 16384},
      {"left pitch", 0x1300, 47, 35, 119, 12, 214, 559, pitch_scale_bits, 66004, 66006, 0.0625, 1},
      {"right pitch", 0x1400, 47, 35, 127, 239, 214, 569, pitch_scale_bits, 66009, 66011, 0.0625, 1},
  };
  return rows;
}

struct AreaRow {
  std::uint32_t kind;
  int x, y, width, height;
  std::uint32_t event;  // 0: fires nothing
};

// The whole mouse-area list in order.
inline const std::vector<AreaRow>& area_rows() {
  static const std::vector<AreaRow> rows = {
      {mouse_kind::list_start, 0, 0, 0, 0, 0},
      {mouse_kind::tooltip, 0, 0, 0, 0, 0},
      {mouse_kind::click_area, 95, 48, 35, 93, 65964},     // left throttle, upper
      {mouse_kind::click_area, 94, 141, 44, 107, 65966},   // left throttle, lower
      {mouse_kind::click_area, 176, 49, 33, 90, 65969},    // right throttle, upper
      {mouse_kind::click_area, 175, 140, 37, 106, 65971},  // right throttle, lower
      {mouse_kind::click_area, 15, 51, 31, 84, 66004},     // left pitch, upper
      {mouse_kind::click_area, 15, 136, 36, 107, 66006},   // left pitch, lower
      {mouse_kind::click_area, 255, 46, 28, 84, 66009},    // right pitch, upper
      {mouse_kind::click_area, 255, 131, 32, 108, 66011},  // right pitch, lower
      {mouse_kind::list_end, 0, 0, 0, 0, 0},
      {mouse_kind::terminator, 0, 0, 0, 0, 0},
  };
  return rows;
}

inline constexpr const char* levers_path = MODULE_kel_levers;
