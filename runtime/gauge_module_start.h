// What every gauge module's description starts with: the records all of
// them share before their own elements, and the mouse-area list's frame.
// A description from a row (cmake/GaugeRow.cmake) includes this first, then
// defines its elements, its `mouse_areas` and the `root` of its element
// chain, and includes gauge_module_end.h last.
#pragma once

#include <array>
#include <cstddef>

#include "gauge_row.h"
#include "runtime/linkage.h"
#include "runtime/record_builders.h"

namespace {

// Defined by gauge_module_end.h; every element points at it.
extern const GaugeHeader gauge;

constinit const GaugeName name = gauge_name(GAUGE_MODULE_NAME);
constinit const TooltipArguments tooltip_arguments = {};

// The mouse-area list: its start, the row's tooltip, then `click_areas` in
// the order given, its end and its terminator.
template <typename... ClickAreas>
constexpr std::array<MouseAreaRecord, sizeof...(ClickAreas) + 4> mouse_area_list(const ClickAreas&... click_areas) {
  return {list_start(), tooltip(row::tooltip, &tooltip_arguments), click_areas..., list_end(), list_terminator()};
}

}  // namespace
