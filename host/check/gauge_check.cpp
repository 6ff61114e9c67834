#include "host/check/gauge_check.h"

#include <exception>

#include "host/base/host_error.h"
#include "host/check/gauge_drive.h"
#include "host/loading/loaded_gauge.h"

namespace gauge_host {

void check_running(const std::string& path, bool drawable, const FindingSink& sink) {
  try {
    const LoadedGauge gauge(path);
    drive_gauge(gauge, drawable, sink);
  } catch (const HostError& error) {
    sink({FindingId::module_refused, error.text_without(path)});
  } catch (const std::exception& error) {
    sink({FindingId::host_failure, "the host could not check it: " + std::string(error.what())});
  }
}

void check_module(const std::string& path, const FindingSink& sink) {
  const FileVerdict file = check_file(path, sink);
  if (file.loadable) check_running(path, file.drawable, sink);
}

std::vector<Finding> check_module(const std::string& path) {
  std::vector<Finding> findings;
  check_module(path, [&](const Finding& f) { findings.push_back(f); });
  return findings;
}

}  // namespace gauge_host
