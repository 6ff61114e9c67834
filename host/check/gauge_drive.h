// What only running a module's code shows: the module driven through its
// whole life as the host would live it: life-cycle entries, service code
// 4, drawings at telling values (service code 6 and every value callback),
// every click area with every action its flags select, service code 12.
// A call that does not come back ends the drive there (in a worker: the
// process), and the stage it was in names the fault.
#pragma once

#include <vector>

#include "host/loading/loaded_gauge.h"
#include "host/check/finding.h"

namespace gauge_host {

// `drawable`: what the file check found of the pictures; when they are not
// all sound the callbacks are asked all the same, without drawing.
void drive_gauge(const LoadedGauge& gauge, bool drawable, const FindingSink& sink);

// The values each drawing of the check is made at: 0, both ends of every
// needle map and icon range, the travel ends of every lever the event table
// knows, and NaN last.
std::vector<double> telling_values(const GaugeModel& gauge);

}  // namespace gauge_host
