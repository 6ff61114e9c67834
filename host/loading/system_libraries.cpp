#include "host/loading/system_libraries.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "host/base/host_error.h"
#include "host/base/path_text.h"
#include "host/base/windows_error.h"
#include "host/loading/module_bytes.h"
#include "host/loading/module_file.h"

namespace gauge_host {

namespace {

// The library's file name as the loader looks it up: lower case, ".dll"
// added when the name has no extension. Empty when it is no plain file name
// (a path, or a name no file can have), which no system library is.
std::string file_name_of(const std::string& name) {
  if (name.empty() || name.size() > MAX_PATH) return {};
  std::string file;
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u >= 0x80 || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) return {};
    file += static_cast<char>(std::tolower(u));
  }
  if (file == "." || file == "..") return {};
  if (file.find('.') == std::string::npos) file += ".dll";
  return file;
}

std::string system_folder() {
  wchar_t folder[MAX_PATH + 1];
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH + 1);
  if (length == 0 || length > MAX_PATH)
    throw HostError("the system folder", "cannot be found: " + file_error_cause(GetLastError()));
  return utf8_from_wide(std::wstring_view(folder, length));
}

}  // namespace

const ExportList* SystemLibraries::find(const std::string& name) {
  const std::string file = file_name_of(name);
  if (file.empty()) return nullptr;
  auto known = read_.find(file);
  if (known == read_.end()) {
    const std::string path = system_folder() + "\\" + file;
    std::optional<ExportList> exports;
    std::error_code ec;
    if (std::filesystem::is_regular_file(path_from_utf8(path), ec)) {
      const std::vector<std::uint8_t> bytes = read_module_file(path);
      const ModuleBytes library(bytes.data(), bytes.size(), path);
      exports = read_export_list(library.image());
    }
    known = read_.emplace(file, std::move(exports)).first;
  }
  return known->second ? &*known->second : nullptr;
}

}  // namespace gauge_host
