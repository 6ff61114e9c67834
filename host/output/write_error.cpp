#include "host/output/write_error.h"

#include <windows.h>

#include "host/base/path_text.h"
#include "host/base/windows_error.h"
#include "host/output/file_system_cause.h"

namespace gauge_host {

HostError cannot_write(const std::string& path, const std::string& cause) {
  return HostError(path, "cannot be written: " + cause);
}

std::string write_cause(unsigned long error, const std::string& folder) {
  // What Wine reports for a read-only or a system file system says too
  // little (or the wrong thing): the folder's mount says why.
  if (error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT || error == ERROR_FILE_NOT_FOUND ||
      error == ERROR_PATH_NOT_FOUND) {
    const std::string cause = file_system_cause(folder);
    if (!cause.empty()) return cause;
  }
  if (error == ERROR_WRITE_PROTECT) return "the file system is read-only";
  if (error == ERROR_PATH_NOT_FOUND) return "the folder " + folder_name(folder) + " does not exist";
  return file_error_cause(error);
}

}  // namespace gauge_host
