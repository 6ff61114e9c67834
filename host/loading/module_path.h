// The name a module's path goes to the system's file calls by. Under Wine a
// Linux file name may hold what no Windows name can (* ? " < > |): Wine
// lists such a file but refuses to open it by that name, so for it the
// path becomes the Linux path that Wine takes after \\?\unix, and the file
// is checked as itself. Any other path goes as it is.
#pragma once

#include <string>

namespace gauge_host {

// Throws HostError naming the path when it is not valid UTF-8.
std::wstring system_path(const std::string& path);

}  // namespace gauge_host
