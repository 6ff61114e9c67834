#include "host/output/output_file.h"

#include <windows.h>

#include <algorithm>

#include "host/output/output_records.h"
#include "host/output/write_error.h"

namespace gauge_host {

void write_file_whole(const OutputFile& file, std::string_view bytes) {
  std::filesystem::path temporary = file.path();
  temporary += L".part";
  const HANDLE handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) throw cannot_write(file.text(), write_cause(GetLastError(), file.folder()));
  DWORD error = ERROR_SUCCESS;
  for (std::size_t done = 0; done < bytes.size() && error == ERROR_SUCCESS;) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
    DWORD wrote = 0;
    if (!WriteFile(handle, bytes.data() + done, chunk, &wrote, nullptr) || wrote == 0)
      error = GetLastError() != ERROR_SUCCESS ? GetLastError() : ERROR_DISK_FULL;
    done += wrote;
  }
  if (!CloseHandle(handle) && error == ERROR_SUCCESS) error = GetLastError();
  if (error == ERROR_SUCCESS && !MoveFileExW(temporary.c_str(), file.path().c_str(), MOVEFILE_REPLACE_EXISTING))
    error = GetLastError();
  if (error != ERROR_SUCCESS) {
    DeleteFileW(temporary.c_str());
    throw cannot_write(file.text(), write_cause(error, file.folder()));
  }
  record_written(file, bytes);
}

}  // namespace gauge_host
