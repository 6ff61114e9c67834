#include "host/output/file_system_cause.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <sstream>
#include <vector>

#include "host/base/machine_path.h"
#include "host/base/path_text.h"

namespace gauge_host {

namespace {

constexpr std::size_t longest_name = 255;
// Far more than any machine's mount table.
constexpr DWORD most_mount_table_bytes = 4u << 20;

std::string unix_path_of(const std::string& folder) {
  const std::optional<std::wstring> full = full_path_name(wide_from_utf8(folder_name(folder)));
  if (!full) return {};
  return unix_file_name(*full).value_or(std::string());
}

std::string read_mount_table() {
  const HANDLE file = CreateFileW(L"Z:\\proc\\self\\mountinfo", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::string table;
  char buffer[65536];
  DWORD got = 0;
  while (table.size() < most_mount_table_bytes && ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
    table.append(buffer, got);
  CloseHandle(file);
  return table;
}

// A mount point as the table writes it: space, tab, newline and backslash
// as three octal digits after a backslash.
std::string unescaped(const std::string& field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size()) {
      const std::string digits = field.substr(i + 1, 3);
      if (digits.size() == 3 && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '7'; })) {
        out += static_cast<char>(std::stoi(digits, nullptr, 8));
        i += 3;
        continue;
      }
    }
    out += field[i];
  }
  return out;
}

bool under(const std::string& path, const std::string& mount_point) {
  if (mount_point == "/") return true;
  return path == mount_point || (path.starts_with(mount_point) && path[mount_point.size()] == '/');
}

bool has_option(const std::string& options, const char* option) {
  std::stringstream list(options);
  for (std::string item; std::getline(list, item, ',');)
    if (item == option) return true;
  return false;
}

// File systems of the kernel's own, in which nobody makes files.
bool is_system_file_system(const std::string& type) {
  static const char* const types[] = {"proc",  "sysfs",   "devpts",   "cgroup", "cgroup2",   "securityfs", "debugfs",
                                      "tracefs", "configfs", "pstore", "bpf",    "efivarfs", "fusectl",    "mqueue",
                                      "binfmt_misc"};
  return std::find(std::begin(types), std::end(types), type) != std::end(types);
}

}  // namespace

std::string file_system_cause(const std::string& folder) {
  const std::string path = unix_path_of(folder);
  if (path.empty()) return {};
  std::stringstream table(read_mount_table());
  std::string best_point, best_type, best_options;
  for (std::string line; std::getline(table, line);) {
    // ID PARENT MAJOR:MINOR ROOT MOUNT-POINT OPTIONS [OPTIONAL...] - TYPE SOURCE SUPER-OPTIONS
    std::stringstream fields(line);
    std::vector<std::string> f;
    for (std::string field; fields >> field;) f.push_back(field);
    const auto dash = std::find(f.begin(), f.end(), "-");
    if (f.size() < 6 || dash == f.end() || f.end() - dash < 4 || dash - f.begin() < 6) continue;
    const std::string point = unescaped(f[4]);
    // The longest mount point above the folder; of equal ones the later, which lies over the others.
    if (!under(path, point) || point.size() < best_point.size()) continue;
    best_point = point;
    best_type = *(dash + 1);
    best_options = f[5] + "," + *(dash + 3);
  }
  if (best_point.empty()) return {};
  if (is_system_file_system(best_type))
    return "the folder " + folder_name(folder) + " is on the system's " + best_type +
           " file system, which holds no files";
  if (has_option(best_options, "ro")) return "the file system is read-only";
  return {};
}

std::string name_length_cause(const std::string& path) {
  const std::string name = file_as_given(path);
  std::wstring wide;
  try {
    wide = wide_from_utf8(name);
  } catch (...) {
    return {};
  }
  if (wide.size() > longest_name)
    return "the name is too long (" + std::to_string(wide.size()) + " characters; a file name takes at most " +
           std::to_string(longest_name) + ")";
  // Under Wine the file is a Linux one, whose name is counted in bytes.
  if (under_wine() && name.size() > longest_name)
    return "the name is too long (" + std::to_string(name.size()) +
           " bytes of UTF-8; a Linux file name takes at most " + std::to_string(longest_name) + ")";
  return {};
}

}  // namespace gauge_host
