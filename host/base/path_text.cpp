#include "host/base/path_text.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "host/base/host_error.h"

namespace gauge_host {

namespace fs = std::filesystem;

fs::path path_from_utf8(std::string_view text) {
  try {
    return fs::path(std::u8string_view(reinterpret_cast<const char8_t*>(text.data()), text.size()));
  } catch (const std::exception&) {
    throw HostError(std::string(text), "is not a valid name (not UTF-8 text)");
  }
}

std::string utf8_from_path(const fs::path& path) {
  try {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
  } catch (const std::exception&) {
    throw HostError("a file name in the system's listing is not valid text");
  }
}

std::wstring wide_from_utf8(std::string_view text) { return path_from_utf8(text).wstring(); }

std::string utf8_from_wide(std::wstring_view text) { return utf8_from_path(fs::path(text)); }

namespace {

bool is_separator(char c) { return c == '/' || c == '\\'; }

}  // namespace

std::string join_as_given(std::string_view folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  const bool backslashes = folder.find('\\') != std::string_view::npos && folder.find('/') == std::string_view::npos;
  std::string joined(folder);
  if (!is_separator(joined.back())) joined += backslashes ? '\\' : '/';
  return joined += name;
}

std::string folder_as_given(std::string_view path) {
  const auto last = path.find_last_of("/\\");
  if (last == std::string_view::npos) return "";
  // "/a.png" and "C:\a.png" keep their root.
  if (last == 0 || (last == 2 && path[1] == ':')) return std::string(path.substr(0, last + 1));
  return std::string(path.substr(0, last));
}

std::string file_as_given(std::string_view path) {
  const auto last = path.find_last_of("/\\");
  return std::string(last == std::string_view::npos ? path : path.substr(last + 1));
}

std::string folder_name(std::string_view folder) { return folder.empty() ? "." : std::string(folder); }

std::string lower_case(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

}  // namespace gauge_host
