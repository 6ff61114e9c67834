// How much of one module's check is printed, whatever its findings hold: a
// finding's text as printed is cut at 4 KiB, and the findings past 64 KiB
// of printed text for one module are left out; a word says how much went.
// The verdict and exit code come from every finding, cut or not.
#pragma once

#include <cstddef>

#include "host/cli/check_report.h"

namespace gauge_host::cli {

inline constexpr std::size_t most_finding_bytes = std::size_t{4} << 10;
inline constexpr std::size_t most_module_bytes = std::size_t{64} << 10;

void bound_report(ModuleCheck& check);

}  // namespace gauge_host::cli
