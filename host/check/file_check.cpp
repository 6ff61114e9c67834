#include "host/check/file_check.h"

#include <exception>

#include "host/base/host_error.h"
#include "host/check/image_check.h"
#include "host/check/record_check.h"
#include "host/loading/file_gauge.h"
#include "host/loading/system_libraries.h"

namespace gauge_host {

FileVerdict check_file(const std::string& path, const FindingSink& sink) {
  try {
    const FileGauge gauge(path);
    // A module Windows would refuse, or run code of before its entry
    // routine, is not loaded: Wine would load it regardless. The system's
    // export tables are read once a run.
    static SystemLibraries system;
    if (!check_image_requests(gauge.image(), system, sink)) return {};
    gauge.model();
    return {.loadable = true, .drawable = check_records(gauge, sink)};
  } catch (const HostError& error) {
    sink({FindingId::module_refused, error.text_without(path)});
  } catch (const std::exception& error) {
    sink({FindingId::host_failure, "the host could not check it: " + std::string(error.what())});
  }
  return {};
}

}  // namespace gauge_host
