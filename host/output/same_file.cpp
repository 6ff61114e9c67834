#include "host/output/same_file.h"

#include <windows.h>

#include <optional>
#include <string>

#include "host/base/machine_path.h"

namespace gauge_host {

namespace {

struct FileIdentity {
  DWORD volume;
  DWORD index_high;
  DWORD index_low;
  bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> identity_of(const std::wstring& path) {
  // Attributes only: opening a file so takes no lock and reads nothing.
  const HANDLE file = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info = {};
  const BOOL known = GetFileInformationByHandle(file, &info);
  CloseHandle(file);
  // A file system without file indexes reports 0: no identity to go by.
  if (!known || (info.nFileIndexHigh == 0 && info.nFileIndexLow == 0)) return std::nullopt;
  return FileIdentity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

// The full path in one spelling: backslashes, none at the end but a root's.
std::wstring full_path(const std::wstring& path) {
  std::optional<std::wstring> full = full_path_name(path);
  if (!full) return path;
  for (wchar_t& c : *full)
    if (c == L'/') c = L'\\';
  while (full->size() > 3 && full->back() == L'\\') full->pop_back();
  return *full;
}

}  // namespace

bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
  const auto id_a = identity_of(a.native()), id_b = identity_of(b.native());
  if (id_a && id_b) return *id_a == *id_b;
  const std::wstring full_a = full_path(a.native()), full_b = full_path(b.native());
  return CompareStringOrdinal(full_a.c_str(), static_cast<int>(full_a.size()), full_b.c_str(),
                              static_cast<int>(full_b.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace gauge_host
