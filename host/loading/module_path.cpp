#include "host/loading/module_path.h"

#include <optional>

#include "host/base/machine_path.h"
#include "host/base/path_text.h"

namespace gauge_host {

std::wstring system_path(const std::string& path) {
  const std::wstring wide = wide_from_utf8(path);
  const std::size_t separator = wide.find_last_of(L"\\/");
  const std::wstring name = separator == std::wstring::npos ? wide : wide.substr(separator + 1);
  if (name.find_first_of(L"*?\"<>|") == std::wstring::npos) return wide;
  if (!under_wine()) return wide;  // Windows: no such file can exist
  // The folder's Linux path (its name holds none of those), then the name.
  const std::wstring folder = separator == std::wstring::npos ? L"." : wide.substr(0, separator + 1);
  const std::optional<std::wstring> full = full_path_name(folder);
  if (!full) return wide;
  const std::optional<std::string> unix_folder = unix_file_name(*full);
  if (!unix_folder) return wide;
  std::wstring mapped = L"\\\\?\\unix" + wide_from_utf8(*unix_folder);
  for (wchar_t& c : mapped) c = c == L'/' ? L'\\' : c;
  if (mapped.back() != L'\\') mapped += L'\\';
  return mapped + name;
}

}  // namespace gauge_host
