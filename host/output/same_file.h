// Whether two paths name one file, however each is written: letter case,
// "." and "..", either slash, a relative or a full path. Compared by the
// file's identity (its volume and file index) when both exist, so that
// links and other names of the file are caught too; else by the full
// paths, without regard to case, as Windows finds files.
#pragma once

#include <filesystem>

namespace gauge_host {

bool same_file(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace gauge_host
