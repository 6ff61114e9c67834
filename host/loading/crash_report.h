// When module code crashes, the gauge host ends with one line naming the
// module and what went wrong, instead of a debugger or a dialog.
#pragma once

#include <string>

namespace gauge_host {

// Marks the span of a call into a module's code.
class InModule {
 public:
  explicit InModule(const std::string& path);
  ~InModule();
  InModule(const InModule&) = delete;
  InModule& operator=(const InModule&) = delete;

 private:
  const std::string* previous_;
};

// Installs the last-chance handler: a crash while the host runs a module's
// code prints "gauge-host: MODULE: crashed in the module's code (...)" and
// exits with code 4; any other crash is reported likewise without a module.
void report_module_crashes();

inline constexpr int crash_exit_code = 4;

}  // namespace gauge_host
