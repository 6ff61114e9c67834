// A gauge to draw, as the drawing fuzz target reads it from bytes: a model
// with every field free (kinds, places, pivots, needle maps, scales, picture
// counts, click boxes), the bitmaps it names and the values its callbacks
// would return. Little-endian fields in a fixed order; bytes that run out
// read as zeros, and counts are held small so that one input stays cheap.
// Coordinates and numbers open with a tag byte that picks a value at an end
// of the range (0 to 7, resp. 9) or says that the value follows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "host/model/gauge_model.h"

namespace fuzz {

inline constexpr std::size_t max_case_elements = 32;
inline constexpr int max_case_depth = 8;
inline constexpr std::size_t max_case_list = 16;  // children, map points, areas, values, pictures

struct DrawingCase {
  gauge_host::GaugeModel gauge;
  std::map<std::uint32_t, std::vector<std::uint8_t>> pictures;  // bitmap resources by id
  std::vector<double> values;                                    // handed out in turn
};

DrawingCase read_drawing_case(const std::uint8_t* data, std::size_t size);
// The bytes read_drawing_case reads back as `c` (within the limits above).
std::vector<std::uint8_t> write_drawing_case(const DrawingCase& c);

}  // namespace fuzz
