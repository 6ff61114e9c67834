// A needle instrument's records: the dial as root, the needle as its one
// child, a tooltip and no click area. Included last by each pair's
// description (tachometer.cpp, fuel_gauge.cpp), once it has named its
// NeedleDial `dial`; the module's own values come from its row, gauge_row.h
// (NeedleIndicator.cmake).
#pragma once

#include "gauges/indicators/needle_indicator.h"
#include "runtime/gauge_module_start.h"

namespace {

constinit const auto mouse_areas = mouse_area_list();

constinit const FailureList failures[2] = {};

constinit const NeedleMapPoint needle_map[needle_map_points] = {dial.map[0], dial.map[1],
                                                                dial.map[2]};

// The needle's own value callback instance, of the form its dial asks for.
template <auto* Element>
constexpr ValueCallbackFn needle_value_callback() {
  if constexpr (dial.value == NeedleValue::limited_to_scale) {
    return &ClampedValueCallback<Element>;
  } else {
    return &ValuePassCallback<Element>;
  }
}

constinit NeedleElement needle = needle_element(
    element_header(needle_place(row::needle, dial.pivot_on_dial, dial.pivot_in_needle),
                   &gauge, nullptr, &failures[1]),
    row::variable, needle_map, needle_map_points, needle_value_callback<&needle>());
constinit ElementHeader* const dial_next[] = {&needle.header, nullptr};

constinit StaticImageElement dial_face = static_element(
    element_header(static_image(row::dial), &gauge, dial_next, &failures[0]));
constexpr ElementHeader* root = &dial_face.header;

}  // namespace

#include "runtime/gauge_module_end.h"
