#include "host/cli/module_patterns.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "host/base/path_text.h"
#include "host/cli/verb_options.h"

namespace gauge_host::cli {

namespace {

// The characters of a UTF-8 text, each as its bytes.
std::vector<std::string> characters(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = 1;
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead >= 0xF0) length = 4;
    else if (lead >= 0xE0) length = 3;
    else if (lead >= 0xC0) length = 2;
    length = std::min(length, text.size() - i);
    std::string c = text.substr(i, length);
    if (length == 1) c[0] = static_cast<char>(std::tolower(lead));
    out.push_back(std::move(c));
    i += length;
  }
  return out;
}

// As a Windows folder lists them: letter case aside, then exactly.
void in_windows_order(std::vector<std::string>& names) {
  std::sort(names.begin(), names.end(), [](const std::string& x, const std::string& y) {
    const std::string fx = lower_case(x), fy = lower_case(y);
    return fx != fy ? fx < fy : x < y;
  });
}

// Deeper than any real tree of uploads; a loop of links ends here too.
constexpr int deepest_folder = 32;

void add_folder_modules(const std::string& folder, bool recursive, int depth, std::vector<std::string>& paths) {
  std::vector<std::string> files, folders;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(path_from_utf8(folder), ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code type_error;
    const std::string name = utf8_from_path(it->path().filename());
    if (it->is_directory(type_error)) {
      if (recursive) folders.push_back(name);
    } else if (lower_case(utf8_from_path(it->path().extension())) == ".gau") {
      files.push_back(name);
    }
  }
  if (ec) throw UsageError("the folder '" + folder + "' cannot be listed: " + ec.message());
  in_windows_order(files);
  in_windows_order(folders);
  for (const std::string& file : files) paths.push_back(join_as_given(folder, file));
  if (depth >= deepest_folder) return;
  for (const std::string& sub : folders) add_folder_modules(join_as_given(folder, sub), recursive, depth + 1, paths);
}

}  // namespace

bool is_folder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_directory(path_from_utf8(path), ec);
}

std::vector<std::string> folder_modules(const std::string& folder, bool recursive) {
  std::vector<std::string> paths;
  add_folder_modules(folder, recursive, 0, paths);
  if (paths.empty())
    throw UsageError("the folder '" + folder + "' holds no module (no .gau file" +
                     (recursive ? ", nor in its subfolders)" : "; --recursive looks in its subfolders too)"));
  return paths;
}

bool is_pattern(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

bool name_matches(const std::string& pattern, const std::string& name) {
  const std::vector<std::string> p = characters(pattern), n = characters(name);
  // The usual two-pointer match: after a *, a mismatch goes back to it and
  // lets it take one character more. Linear in practice, never recursive.
  std::size_t i = 0, j = 0, star = std::string::npos, resume = 0;
  while (j < n.size()) {
    if (i < p.size() && p[i] == "*") {
      star = i++;
      resume = j;
    } else if (i < p.size() && (p[i] == "?" || p[i] == n[j])) {
      ++i;
      ++j;
    } else if (star != std::string::npos) {
      i = star + 1;
      j = ++resume;
    } else {
      return false;
    }
  }
  while (i < p.size() && p[i] == "*") ++i;
  return i == p.size();
}

std::vector<std::string> expand_pattern(const std::string& pattern) {
  // The folder part as written, with its separator, which every match keeps.
  const std::size_t separator = pattern.find_last_of("/\\");
  const std::string prefix = separator == std::string::npos ? "" : pattern.substr(0, separator + 1);
  const std::string name = pattern.substr(prefix.size());
  if (is_pattern(prefix))
    throw UsageError("'" + pattern + "': wildcards are expanded in a file's name only, not in its folder");
  const std::string folder = folder_as_given(pattern);
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(path_from_utf8(folder.empty() ? "." : folder), ec), end; !ec && it != end;
       it.increment(ec)) {
    std::error_code type_error;
    if (it->is_directory(type_error)) continue;
    const std::string file = utf8_from_path(it->path().filename());
    if (name_matches(name, file)) names.push_back(file);
  }
  if (names.empty()) throw UsageError("'" + pattern + "' matches no file");
  // A Linux file name may hold * or ?: given as it is, it is that file.
  if (std::find(names.begin(), names.end(), name) != names.end()) return {pattern};
  in_windows_order(names);
  std::vector<std::string> paths;
  for (const std::string& file : names) paths.push_back(prefix + file);
  return paths;
}

}  // namespace gauge_host::cli
