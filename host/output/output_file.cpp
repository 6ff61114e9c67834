#include "host/output/output_file.h"

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "host/base/host_error.h"
#include "host/base/path_text.h"
#include "host/base/windows_error.h"
#include "host/output/file_system_cause.h"
#include "host/output/output_records.h"

namespace gauge_host {

namespace fs = std::filesystem;

namespace {

HostError cannot_write(const std::string& path, const std::string& cause) {
  return HostError(path, "cannot be written: " + cause);
}

std::string cause_of(unsigned long error, const std::string& folder) {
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

// Whether a file can be made in `folder` (which exists): made and gone again
// at once, so that nothing is left whatever the answer.
void probe_folder(const std::string& path, const std::string& folder) {
  const std::string probe = join_as_given(folder_name(folder), ".gauge-host-" + std::to_string(GetCurrentProcessId()));
  const HANDLE file = CreateFileW(wide_from_utf8(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw cannot_write(path, cause_of(GetLastError(), folder));
  CloseHandle(file);
}

void require_folder(const std::string& path, const std::string& folder) {
  std::error_code ec;
  const fs::file_status status = fs::status(path_from_utf8(folder_name(folder)), ec);
  if (status.type() == fs::file_type::not_found) throw cannot_write(path, "the folder " + folder + " does not exist");
  if (status.type() != fs::file_type::directory) throw cannot_write(path, folder + " is not a folder");
  probe_folder(path, folder);
}

}  // namespace

void require_writable_file(const std::string& path) {
  if (path.empty()) throw HostError("the output path is empty");
  if (const std::string too_long = name_length_cause(path); !too_long.empty()) throw cannot_write(path, too_long);
  std::error_code ec;
  const fs::path target = path_from_utf8(path);
  const fs::file_status status = fs::status(target, ec);
  if (status.type() == fs::file_type::directory) throw cannot_write(path, "it is a folder");
  require_folder(path, folder_as_given(path));
  if (fs::exists(status)) {
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
      throw cannot_write(path, "permission denied");
  }
}

void require_writable_folder(const std::string& path) {
  if (path.empty()) throw HostError("the output folder is empty");
  if (const std::string too_long = name_length_cause(path); !too_long.empty()) throw cannot_write(path, too_long);
  std::error_code ec;
  const fs::file_status status = fs::status(path_from_utf8(path), ec);
  if (status.type() == fs::file_type::directory) return probe_folder(path, path);
  if (fs::exists(status)) throw cannot_write(path, "it is a file, not a folder");
  require_folder(path, folder_as_given(path));
}

void make_output_folder(const std::string& path) {
  if (CreateDirectoryW(wide_from_utf8(path).c_str(), nullptr)) return;
  const DWORD error = GetLastError();
  std::error_code ec;
  if (error == ERROR_ALREADY_EXISTS && fs::is_directory(path_from_utf8(path), ec)) return;
  throw cannot_write(path, cause_of(error, folder_as_given(path)));
}

void write_file_whole(const std::string& path, std::string_view bytes) {
  const std::string folder = folder_as_given(path);
  const std::string temporary = path + ".part";
  const std::wstring wide_temporary = wide_from_utf8(temporary);
  const HANDLE file = CreateFileW(wide_temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw cannot_write(path, cause_of(GetLastError(), folder));
  DWORD error = ERROR_SUCCESS;
  for (std::size_t done = 0; done < bytes.size() && error == ERROR_SUCCESS;) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
    DWORD wrote = 0;
    if (!WriteFile(file, bytes.data() + done, chunk, &wrote, nullptr) || wrote == 0)
      error = GetLastError() != ERROR_SUCCESS ? GetLastError() : ERROR_DISK_FULL;
    done += wrote;
  }
  if (!CloseHandle(file) && error == ERROR_SUCCESS) error = GetLastError();
  if (error == ERROR_SUCCESS &&
      !MoveFileExW(wide_temporary.c_str(), wide_from_utf8(path).c_str(), MOVEFILE_REPLACE_EXISTING))
    error = GetLastError();
  if (error != ERROR_SUCCESS) {
    DeleteFileW(wide_temporary.c_str());
    throw cannot_write(path, cause_of(error, folder));
  }
  record_written(path, bytes);
}

}  // namespace gauge_host
