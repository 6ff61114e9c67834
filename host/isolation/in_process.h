// One module's job run in the host's own process (--in-process): its time
// limit, and what the host puts back after it, so that the module cannot
// change what the modules after it see: the working directory and the
// service table. (The floating-point control words are put back after
// every call into module code; see module_stage.h.) What it cannot contain
// is a module's own threads, which run on after its job.
#pragma once

#include <optional>
#include <string>

#include "host/isolation/module_end.h"

namespace gauge_host {

class InProcessModule {
 public:
  explicit InProcessModule(double time_limit);
  ~InProcessModule();
  InProcessModule(const InProcessModule&) = delete;
  InProcessModule& operator=(const InProcessModule&) = delete;

  // Once its job has come back: puts back what it changed, and returns its
  // end when it changed the service table.
  std::optional<ModuleEnd> finish();

 private:
  std::wstring directory_;
  bool finished_ = false;
};

}  // namespace gauge_host
