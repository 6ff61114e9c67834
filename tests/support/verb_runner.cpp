#include "tests/support/verb_runner.h"

#include <algorithm>
#include <regex>
#include <sstream>

#include "host/base/path_text.h"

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
  // Directory iteration has no promised order, so sorting is what makes two snapshots comparable.
  // Folders are listed with a mark in place of bytes, so a new empty folder shows up too.
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> all;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) all.push_back(line);
  return all;
}

Tallied split_tally(const std::string& err) {
  static const std::regex tally(
      "gauge-host (?:check: [0-9]+ modules? in ([0-9]+\\.[0-9]) s: [0-9]+ ok, [0-9]+ with notes, [0-9]+ with faults, "
      "[0-9]+ crashed or hung(?:, [0-9]+ findings? allowed)?|describe: [0-9]+ modules in ([0-9]+\\.[0-9]) s: [0-9]+ "
      "described, [0-9]+ refused)\r?\n$");
  const std::size_t start = err.size() > 1 ? err.rfind('\n', err.size() - 2) : std::string::npos;
  const std::size_t from = start == std::string::npos ? 0 : start + 1;
  std::smatch match;
  const std::string last = err.substr(from);
  if (!std::regex_match(last, match, tally)) return {err, ""};
  const int time = match[1].matched ? 1 : 2;
  std::string line = last.substr(0, static_cast<std::size_t>(match.position(time))) + "T" +
                     last.substr(static_cast<std::size_t>(match.position(time) + match.length(time)));
  while (line.ends_with('\n') || line.ends_with('\r')) line.pop_back();
  return {err.substr(0, from), line};
}

std::vector<std::string> lines_of(const std::string& text, const std::string& module) {
  std::vector<std::string> mine;
  // The colon and space keep out longer names: "fuel" does not pick up a line that begins "fuel2:
  // ".
  for (const std::string& line : lines(text))
    if (line.starts_with(module + ": ")) mine.push_back(line);
  return mine;
}

std::vector<std::string> wherever_mapped(std::vector<std::string> lines) {
  static const std::regex address(" at 0x[0-9A-F]{4}([0-9A-F]{4})\\b");
  for (std::string& line : lines) line = std::regex_replace(line, address, " at 0x....$1");
  return lines;
}

// Rows read "  ID<spaces>LEVEL MEANING"; a continuation lines up with the
// meaning, deeper than any id; the section ends at the first other line.
std::vector<FindingIdRow> finding_id_rows(const std::string& help) {
  std::vector<FindingIdRow> rows;
  std::istringstream in(help);
  bool inside = false;
  std::size_t meaning_column = 0;
  for (std::string line; std::getline(in, line);) {
    if (!inside) {
      inside = line == "Finding ids:";
      continue;
    }
    // Only a line whose text starts exactly in the last row's meaning column continues it. In "
    // G12  fault Needle stuck" the level starts at column 7 and the meaning at 13, so a following
    // line with 13 leading spaces is appended.
    if (!rows.empty() && meaning_column > 0 && line.size() > meaning_column &&
        line.find_first_not_of(' ') == meaning_column) {
      rows.back().meaning.append(" ").append(line, meaning_column);
      continue;
    }
    std::istringstream words(line);
    FindingIdRow row;
    // A row has exactly two leading spaces, an id and a known level; a blank line therefore ends
    // the section too.
    if (!line.starts_with("  ") || line.starts_with("   ") || !(words >> row.id >> row.level) ||
        (row.level != "fault" && row.level != "note"))
      break;
    // The word stream drops the spacing, so the columns are found again in the line itself,
    // starting just past the id.
    const std::size_t level_at = line.find_first_not_of(' ', 2 + row.id.size());
    meaning_column = line.find_first_not_of(' ', level_at + row.level.size());
    row.meaning = line.substr(meaning_column);
    rows.push_back(row);
  }
  return rows;
}
