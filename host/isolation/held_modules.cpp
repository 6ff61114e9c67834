#include "host/isolation/held_modules.h"

#include "host/loading/module_path.h"

namespace gauge_host {

HeldModules::HeldModules(const std::vector<Job>& jobs) {
  for (const Job& job : jobs) {
    Handle file(CreateFileW(system_path(job.module).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file) held_.push_back(std::move(file));
  }
}

}  // namespace gauge_host
