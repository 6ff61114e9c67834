// Engine RPM indicator, both engines: a 68 x 68 dial, the needle turning
// about (33, 33) on it. Values are RPM, handed on unchanged. The 0 point
// lies between the "40" and "5" marks; from 500 to 4000 the needle sweeps
// 330 degrees clockwise.
// The description of both modules of the pair; each compiles it with its own
// row.
#include "gauges/indicators/needle_indicator.h"

namespace {
constexpr NeedleDial dial = {
    .pivot_on_dial = {33, 33},
    .pivot_in_needle = {11, 3},
    .map = {map_point(48, 12, 0.0), map_point(54, 18, 500.0), map_point(43, 11, 4000.0)},
    .value = NeedleValue::unchanged,
};
}  // namespace

#include "gauges/indicators/needle_indicator_records.h"
