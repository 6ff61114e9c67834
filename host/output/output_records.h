// The files this run wrote and removed, for a launcher that takes them out of
// a sandbox (scripts/gauge-host.sh, through the last word: host/cli/last_word.h):
// each by its path on the machine (under Wine the Linux path, as the
// launcher sees it), a written file with its size and SHA-256, so that the
// launcher takes out exactly what the program wrote and nothing a module
// left beside it or wrote over it. Kept only once asked for: without a
// launcher, nothing is hashed.
#pragma once

#include <string>
#include <string_view>

#include "host/output/output_path.h"

namespace gauge_host {

void keep_output_records();

// Called once the file is in place, or gone.
void record_written(const OutputFile& file, std::string_view bytes);
void record_removed(const OutputFile& file);

// Every record so far: "written SIZE SHA256 PATH" and "removed PATH", each
// ended by a NUL byte (a Linux path may hold any other).
const std::string& output_records();

}  // namespace gauge_host
