#include "host/loading/module_path.h"

#include <windows.h>

#include "host/base/path_text.h"

namespace gauge_host {

std::wstring system_path(const std::string& path) {
  const std::wstring wide = wide_from_utf8(path);
  const std::size_t separator = wide.find_last_of(L"\\/");
  const std::wstring name = separator == std::wstring::npos ? wide : wide.substr(separator + 1);
  if (name.find_first_of(L"*?\"<>|") == std::wstring::npos) return wide;
  using UnixName = char*(CDECL*)(const wchar_t*);
  const auto unix_name = reinterpret_cast<UnixName>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (unix_name == nullptr) return wide;  // Windows: no such file can exist
  // The folder's Linux path (its name holds none of those), then the name.
  const std::wstring folder = separator == std::wstring::npos ? L"." : wide.substr(0, separator + 1);
  wchar_t full[MAX_PATH * 4];
  const DWORD length = GetFullPathNameW(folder.c_str(), MAX_PATH * 4, full, nullptr);
  if (length == 0 || length >= MAX_PATH * 4) return wide;
  char* unix_folder = unix_name(full);
  if (unix_folder == nullptr) return wide;
  std::wstring mapped = L"\\\\?\\unix" + wide_from_utf8(unix_folder);
  HeapFree(GetProcessHeap(), 0, unix_folder);
  for (wchar_t& c : mapped) c = c == L'/' ? L'\\' : c;
  if (mapped.back() != L'\\') mapped += L'\\';
  return mapped + name;
}

}  // namespace gauge_host
