#include "host/base/machine_path.h"

#include <windows.h>

namespace gauge_host {

namespace {

using UnixFileName = char*(CDECL*)(const wchar_t*);

UnixFileName wine_unix_file_name() {
  const HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
  return kernel32 ? reinterpret_cast<UnixFileName>(
                        reinterpret_cast<void*>(GetProcAddress(kernel32, "wine_get_unix_file_name")))
                  : nullptr;
}

}  // namespace

std::optional<std::wstring> full_path_name(const std::wstring& path) {
  const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return std::nullopt;
  std::wstring full(size, L'\0');
  const DWORD got = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
  if (got == 0 || got >= size) return std::nullopt;
  full.resize(got);
  return full;
}

bool under_wine() {
  static const bool wine = [] {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
  }();
  return wine;
}

std::optional<std::string> unix_file_name(const std::wstring& full_path) {
  const UnixFileName unix_name = wine_unix_file_name();
  if (!unix_name) return std::nullopt;
  char* name = unix_name(full_path.c_str());
  if (!name) return std::nullopt;
  std::string text = name;
  HeapFree(GetProcessHeap(), 0, name);
  return text;
}

}  // namespace gauge_host
