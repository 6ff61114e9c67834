// The one shape of a problem with an output, "PATH: cannot be written:
// CAUSE", and the cause of a system error when writing into a folder.
#pragma once

#include <string>

#include "host/base/host_error.h"

namespace gauge_host {

HostError cannot_write(const std::string& path, const std::string& cause);

// What a file function's `error` means for a file in `folder` (as given):
// where Wine says too little, the folder's file system says why.
std::string write_cause(unsigned long error, const std::string& folder);

}  // namespace gauge_host
