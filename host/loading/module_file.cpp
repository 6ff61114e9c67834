#include "host/loading/module_file.h"

#include <windows.h>

#include <atomic>

#include "host/base/host_error.h"
#include "host/base/windows_error.h"
#include "host/loading/image_layout.h"
#include "host/loading/module_path.h"

namespace gauge_host {
namespace {

std::atomic<std::size_t> files_read{0};

}  // namespace

std::vector<std::uint8_t> read_module_file(const std::string& path) {
  const std::wstring name = system_path(path);
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES &&
      (GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND))
    throw HostError(path, "does not exist");
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    throw HostError(path, "is a folder, not a module: give its modules as FOLDER/*.gau (check also takes the "
                          "FOLDER itself)");
  const HANDLE file =
      CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) throw HostError(path, "does not exist");
    throw HostError(path, "cannot be read: " + file_error_cause(error));
  }
  LARGE_INTEGER size = {};
  if (!GetFileSizeEx(file, &size)) {
    const DWORD error = GetLastError();
    CloseHandle(file);
    throw HostError(path, "cannot be read: " + file_error_cause(error));
  }
  if (size.QuadPart > max_module_file_size) {
    CloseHandle(file);
    throw HostError(path, "holds " + std::to_string(size.QuadPart) + " bytes, more than any module (" +
                              std::to_string(max_module_file_size) + ")");
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size.QuadPart));
  DWORD got = 0;
  const BOOL read = bytes.empty() || ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
  const DWORD error = GetLastError();
  CloseHandle(file);
  if (!read) throw HostError(path, "cannot be read: " + file_error_cause(error));
  bytes.resize(got);
  ++files_read;
  return bytes;
}

std::size_t module_files_read() { return files_read; }

}  // namespace gauge_host
