// The checks of every record the host follows from Linkage, over a gauge
// read from anywhere (a module's file as laid out, or as the loader mapped
// it): header, names, elements and their bitmaps (each decoded once),
// needle maps, click areas, version block. Portable, and fuzzed with the
// reader.
#pragma once

#include "host/loading/gauge_source.h"
#include "host/check/finding.h"

namespace gauge_host {

// Sends each finding to `sink` as it is made; true when every picture is
// there and decodes, so the gauge can be drawn. Throws HostError when the
// records themselves cannot be read.
bool check_records(const GaugeSource& gauge, const FindingSink& sink);

}  // namespace gauge_host
