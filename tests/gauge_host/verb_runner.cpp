/*
 * Runs the host program for tests and gives them clean folders, UTF-8 path conversion and file
 * contents. Comparing a snapshot from before a run with one from after shows what the run changed
 * on disk.
 */
#include "tests/gauge_host/verb_runner.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "host/model/path_text.h"

namespace fs = std::filesystem;

ProgramResult run_host(const std::vector<std::string>& arguments) { return run_program(GAUGE_HOST_EXE, arguments); }

fs::path scratch(const std::string& name) {
  const fs::path dir = fs::path(SCRATCH_DIR) / path_of(name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::string text_of(const fs::path& path) { return gauge_host::utf8_from_path(path); }
fs::path path_of(const std::string& text) { return gauge_host::path_from_utf8(text); }

std::string read(const fs::path& path) {
  // Binary mode keeps line endings as they are on disk.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::pair<std::string, std::string>> snapshot(const fs::path& root) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    files.emplace_back(text_of(entry.path()), entry.is_regular_file() ? read(entry.path()) : "<folder>");
  // Directory iteration has no fixed order, so sorting is what makes two snapshots comparable.
  std::sort(files.begin(), files.end());
  return files;
}
