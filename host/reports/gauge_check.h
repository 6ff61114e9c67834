// The validator a panel builder runs over a module: everything the host
// relies on, each finding a fault (the host cannot show or drive the gauge
// as meant) or a note (worth a look, but the gauge works), with a stable id.
// Beyond reading the records, the check drives the module through its whole
// life: load, life-cycle entries, service code 4, drawings at telling
// values (service code 6 and every value callback), every click area with
// every action its flags select, service code 12, unload.
#pragma once

#include <string>
#include <vector>

#include "host/loading/loaded_gauge.h"
#include "host/reports/finding.h"

namespace gauge_host {

// Loads the module and checks it; a module that does not load is one fault.
// Each finding goes to `sink` as soon as it is made. An
// EntryRoutineException (the loader caught an exception in the entry
// routine) passes through, so that it counts as the crash it is.
void check_module(const std::string& path, const FindingSink& sink);
std::vector<Finding> check_module(const std::string& path);

// The values each drawing of the check is made at: 0, both ends of every
// needle map and icon range, the travel ends of every lever the event table
// knows, and NaN last.
std::vector<double> telling_values(const GaugeModel& gauge);


}  // namespace gauge_host
