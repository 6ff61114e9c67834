// Fuel quantity indicator, both tanks: a 150 x 150 dial, the needle turning
// about (75, 75) on it. The value is limited to the dial's 0 to 100 before
// the host sees it, so the needle never leaves the scale.
// The description of both modules of the pair; each compiles it with its own
// row.
#include "gauges/indicators/needle_indicator.h"

namespace {
constexpr NeedleDial dial = {
    .pivot_on_dial = {75, 75},
    .pivot_in_needle = {22, 8},
    .map = {map_point(34, 83, 0.0), map_point(90, 31, 50.0), map_point(109, 101, 100.0)},
    .value = NeedleValue::limited_to_scale,
};
}  // namespace

#include "gauges/indicators/needle_indicator_records.h"
