// The libraries a module may import from: the system's, as Windows finds
// them, in its system folder. Whether a library and a function exist is read
// from the library file's own export table, not asked of the loader, which
// under Wine fills a missing import with a stub and loads the module anyway.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "host/loading/image_imports.h"

namespace gauge_host {

class SystemLibraries {
 public:
  // The exports of the system library `name` (as an import names it: case
  // does not matter, ".dll" is implied), or nullptr when the system has no
  // such library. Throws HostError when the library's file cannot be read.
  const ExportList* find(const std::string& name);

 private:
  std::map<std::string, std::optional<ExportList>> read_;  // by file name, lower case
};

}  // namespace gauge_host
