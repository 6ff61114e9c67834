// A module carries its own name three times: as its gauge's name, in its
// export directory (the library name, with .gau) and as its file name. The
// host finds the gauge by the file, a panel by the gauge name; when they
// differ, a panel names a gauge no file holds.
#pragma once

#include <string>
#include <vector>

#include "host/model/gauge_model.h"

namespace gauge_host {

// One text for each of the library name and the file name that differs from
// the gauge name; empty when all three agree. The file name is compared
// without regard to case, as the file system finds it.
std::vector<std::string> gauge_name_mismatches(const GaugeModel& gauge);

}  // namespace gauge_host
