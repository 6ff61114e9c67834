#include "tests/support/verb_runner.h"

#include <algorithm>

#include "host/model/path_text.h"

namespace fs = std::filesystem;

const std::string& gauge_host_path() {
  static const std::string path = GAUGE_HOST_EXE;
  return path;
}

ProgramResult run_host(const std::vector<std::string>& arguments, const RunOptions& options) {
  return run_program(gauge_host_path(), arguments, options);
}

ProgramResult run_host_lines(const std::vector<std::string>& arguments) {
  ProgramResult r = run_host(arguments, {120000, ""});
  std::erase(r.out, '\r');
  std::erase(r.err, '\r');
  return r;
}

std::string text_of(const fs::path& path) { return gauge_host::utf8_from_path(path); }
fs::path path_of(const std::string& text) { return gauge_host::path_from_utf8(text); }

std::vector<std::pair<std::string, std::string>> snapshot(const fs::path& root) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    files.emplace_back(text_of(entry.path()), entry.is_regular_file() ? read(entry.path()) : "<folder>");
  std::sort(files.begin(), files.end());
  return files;
}
