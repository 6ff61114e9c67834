// The needle instruments: a dial with one needle over it that a host
// variable turns through a three-point needle map. What a pair of
// instruments shares is its NeedleDial, in the pair's description
// (tachometer.cpp, fuel_gauge.cpp); what each module sets is its row
// (NeedleIndicator.cmake). needle_indicator_records.h builds the records
// from both.
#pragma once

#include <cstdint>

#include "runtime/record_builders.h"

inline constexpr std::uint32_t needle_map_points = 3;

// What the needle's value callback hands the host: the variable's value as
// it is, or limited to the dial's 0 to 100.
enum class NeedleValue { unchanged, limited_to_scale };

struct NeedleDial {
  Point pivot_on_dial;    // the needle element's position
  Point pivot_in_needle;  // its reference point, the hub in the needle picture
  NeedleMapPoint map[needle_map_points];
  NeedleValue value;
};
