// Files the host writes, written whole or not at all: the bytes go to a
// temporary file beside the target, which is then renamed over it, so a
// failed run never leaves half a picture or half a page behind.
#pragma once

#include <string_view>

#include "host/output/output_path.h"

namespace gauge_host {

// Throws HostError, "PATH: cannot be written: CAUSE", when it cannot be
// written.
void write_file_whole(const OutputFile& file, std::string_view bytes);

}  // namespace gauge_host
