// The finding ids are one table: check --help lists each with its level,
// and README's table of them says the same, no more and no less.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "host/reports/finding.h"
#include "tests/support/verb_runner.h"

namespace {

using gauge_host::finding_kinds;
using gauge_host::Level;

// The ids of a module's end, made by the supervisor rather than the checker.
const std::map<std::string, std::string> end_ids = {
    {"KIND-in-STAGE", "fault"}, {"answer-too-large", "fault"}, {"answer-malformed", "fault"}, {"memory-limit", "fault"}};

std::map<std::string, std::string> the_table() {
  std::map<std::string, std::string> ids = end_ids;
  for (const auto& kind : finding_kinds) ids[std::string(kind.name)] = kind.level == Level::fault ? "fault" : "note";
  return ids;
}

TEST(FindingTable, ReadmeListsEveryIdWithItsLevel) {
  std::ifstream in(README_FILE);
  ASSERT_TRUE(in) << README_FILE;
  std::map<std::string, std::string> readme;
  bool in_table = false;
  const std::regex id("`([^`]+)`");
  for (std::string line; std::getline(in, line);) {
    if (line == "| id | level | what |") {
      in_table = true;
      continue;
    }
    if (!in_table || line.starts_with("|---")) continue;
    if (!line.starts_with("|")) break;
    std::vector<std::string> cells;
    std::stringstream row(line.substr(1));
    for (std::string cell; std::getline(row, cell, '|');) cells.push_back(cell);
    ASSERT_GE(cells.size(), 3u) << line;
    std::string level = cells[1];
    level.erase(0, level.find_first_not_of(' '));
    level.erase(level.find_last_not_of(' ') + 1);
    for (auto it = std::sregex_iterator(cells[0].begin(), cells[0].end(), id); it != std::sregex_iterator(); ++it)
      EXPECT_TRUE(readme.emplace((*it)[1], level).second) << (*it)[1] << " twice";
  }
  EXPECT_EQ(readme, the_table());
}

// Each row of the host's table with its level and meaning, in the table's
// order, then the ids of a module's end; no other row.
TEST(FindingTable, CheckHelpListsEveryIdWithItsLevel) {
  const ProgramResult help = run_host_lines({"check", "--help"});
  ASSERT_EQ(help.exit_code, 0u);
  const std::vector<FindingIdRow> rows = finding_id_rows(help.out);
  std::map<std::string, std::string> listed;
  for (const FindingIdRow& row : rows) EXPECT_TRUE(listed.emplace(row.id, row.level).second) << row.id << " twice";
  EXPECT_EQ(listed, the_table());
  ASSERT_GE(rows.size(), finding_kinds.size()) << help.out;
  for (std::size_t i = 0; i < finding_kinds.size(); ++i) {
    SCOPED_TRACE(std::string(finding_kinds[i].name));
    EXPECT_EQ(rows[i].id, finding_kinds[i].name);
    EXPECT_EQ(rows[i].meaning, finding_kinds[i].meaning);
  }
}

}  // namespace
