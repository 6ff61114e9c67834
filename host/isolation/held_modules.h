// Every module of a run, opened by the supervisor before any worker starts
// and held until the run ends, sharing reads only: no worker (nor anything
// else) can write, truncate, rename or delete a module another worker will
// load, whatever rights it has to the file.
#pragma once

#include <vector>

#include "host/isolation/handle.h"
#include "host/jobs/job.h"

namespace gauge_host {

class HeldModules {
 public:
  // A path that cannot be opened is left to the worker, which says why.
  explicit HeldModules(const std::vector<Job>& jobs);

 private:
  std::vector<Handle> held_;
};

}  // namespace gauge_host
