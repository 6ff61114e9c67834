// Reads a module's Linkage, gauge header, element tree and mouse-area list
// into a GaugeModel, refusing anything that would send the host outside the
// image, round in circles, off the end of a list, or through one element
// twice: reading takes time in proportion to the records, however they are
// linked. Portable: reads through ModuleImage only.
#pragma once

#include <cstdint>

#include "host/model/gauge_model.h"
#include "host/loading/module_image.h"

namespace gauge_host {

inline constexpr int max_element_depth = 64;
inline constexpr int max_mouse_areas = 256;
inline constexpr int max_tooltip_length = 256;
inline constexpr int max_needle_points = 256;
inline constexpr int max_children = 256;
inline constexpr std::size_t max_elements = 256;

// `linkage` is the address of the exported Linkage record.
GaugeModel read_gauge_model(const ModuleImage& image, std::uint32_t linkage);

// The model of the module's exported Linkage, with the library name of its
// export directory; refuses a module that exports no Linkage or ImportTable.
GaugeModel read_module_model(const ModuleImage& image);

}  // namespace gauge_host
