// The finding ids are one table: check --help lists each with its level and
// meaning, check --list each with what to do, and README's table of them
// says the same as --list, no more and no less.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "host/check/finding.h"
#include "tests/support/verb_runner.h"

namespace {

using gauge_host::finding_kinds;
using gauge_host::FindingKind;
using gauge_host::level_name;

// check --list as rows: each "ID: LEVEL..." line opens one, the indented
// lines beneath are its words, joined by spaces.
struct ListedRow {
  std::string id, level, head, words;
};

std::string check_list() {
  const ProgramResult list = run_host_lines({"check", "--list"});
  EXPECT_EQ(list.exit_code, 0u) << list.err;
  return list.out;
}

std::vector<ListedRow> listed_rows(const std::string& list) {
  std::vector<ListedRow> rows;
  std::istringstream in(list);
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    if (line.starts_with("    ")) {
      EXPECT_FALSE(rows.empty()) << line;
      if (rows.empty()) continue;
      std::string& words = rows.back().words;
      if (!words.empty()) words += ' ';
      words.append(line, 4);
      continue;
    }
    const std::size_t colon = line.find(": ");
    EXPECT_NE(colon, std::string::npos) << line;
    if (colon == std::string::npos) continue;
    const std::string rest = line.substr(colon + 2);
    rows.push_back({line.substr(0, colon), rest.substr(0, rest.find(';')), rest, ""});
  }
  return rows;
}

std::map<std::string, std::string> levels_of(const std::vector<ListedRow>& rows) {
  std::map<std::string, std::string> levels;
  for (const ListedRow& row : rows) EXPECT_TRUE(levels.emplace(row.id, row.level).second) << row.id << " twice";
  return levels;
}

// Every row, in the table's order, with its level, whether --allow may pass
// it over, its meaning and its explanation; lines within 80 columns.
TEST(FindingTable, CheckListGivesEveryRowWithWhatToDo) {
  const std::string list = check_list();
  const std::vector<ListedRow> rows = listed_rows(list);
  ASSERT_EQ(rows.size(), finding_kinds.size());
  for (std::size_t i = 0; i < finding_kinds.size(); ++i) {
    const FindingKind& kind = finding_kinds[i];
    SCOPED_TRACE(std::string(kind.name));
    EXPECT_EQ(rows[i].id, kind.name);
    EXPECT_EQ(rows[i].level, level_name(kind.level));
    EXPECT_EQ(rows[i].head.ends_with("; never allowed"), kind.allowable == gauge_host::Allowable::never);
    EXPECT_EQ(rows[i].head.find("; stage: ") != std::string::npos, kind.stage != gauge_host::StageRule::none);
    EXPECT_EQ(rows[i].words, std::string(kind.meaning) + " " + std::string(kind.explanation));
  }
  std::istringstream in(list);
  for (std::string line; std::getline(in, line);) EXPECT_LE(line.size(), 80u) << line;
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
  EXPECT_EQ(readme, levels_of(listed_rows(check_list())));
}

// Each row of the table with its level and one-line meaning, in the
// table's order; no other row.
TEST(FindingTable, CheckHelpListsEveryIdWithItsLevel) {
  const ProgramResult help = run_host_lines({"check", "--help"});
  ASSERT_EQ(help.exit_code, 0u);
  const std::vector<FindingIdRow> rows = finding_id_rows(help.out);
  ASSERT_EQ(rows.size(), finding_kinds.size()) << help.out;
  for (std::size_t i = 0; i < finding_kinds.size(); ++i) {
    SCOPED_TRACE(std::string(finding_kinds[i].name));
    EXPECT_EQ(rows[i].id, finding_kinds[i].name);
    EXPECT_EQ(rows[i].level, level_name(finding_kinds[i].level));
    EXPECT_EQ(rows[i].meaning, finding_kinds[i].meaning);
  }
}

}  // namespace
