// Fuel quantity indicator, both tanks: a 150 x 150 dial, the needle turning
// about (75, 75) on it. The value is limited to the dial's 0 to 100 before
// the host sees it, so the needle never leaves the scale.
#pragma once

#include "gauges/indicators/needle_indicator.h"

inline constexpr NeedleDial fuel_gauge = {
    .pivot_on_dial = {75, 75},
    .pivot_in_needle = {22, 8},
    .map = {map_point(34, 83, 0.0), map_point(90, 31, 50.0), map_point(109, 101, 100.0)},
    .value = NeedleValue::limited_to_scale,
};
