// What a module's file shows, the supervisor decides from its bytes before
// any of its code runs; a worker adds only what running the code shows. So
// a module whose code forges a clean answer still gets every fault of its
// file, a worker cannot send a finding only the file check makes, a worker
// and the program's own process find the same, and however much a worker
// sends, one module's report stays bounded.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>

#include "tests/support/verb_runner.h"
#include "tests/support/xml_reader.h"

namespace {

namespace fs = std::filesystem;

const std::string sound = MODULE_kel_drawing;

TEST(Verdicts, WhatAModuleForgesNeitherHidesNorAddsToWhatItsFileShows) {
  const std::string forged = MODULE_kel_hostile_entry_forge;
  const std::string file_finding = MODULE_kel_hostile_forge_file_finding;
  const struct {
    std::string module;
    std::vector<std::string> lines;  // after "MODULE: "
    unsigned long exit_code;
  } cases[] = {
      // Its entry routine sends a complete, empty answer and ends with the
      // code it reads: what its file shows is reported all the same.
      {forged,
       {"fault: header-version: gauge header version 0x300, the host reads 0x320",
        "fault: bitmap-missing: icon 0x1100 (4352) at (4, 4): bitmap 0x1102 (4354) is missing",
        "fault: click-area-no-callback: click area 1 (box 2, 2, 10, 10): no callback"},
       1},
      {file_finding,
       {"fault: answer-malformed: its worker sent a finding header-version, which only the host's reading of the "
        "file makes; its answer does not count"},
       3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.module);
    const ProgramResult run = run_host_lines({"check", c.module, sound});
    EXPECT_EQ(run.exit_code, c.exit_code) << run.out << run.err;
    std::vector<std::string> expected;
    for (const std::string& line : c.lines) expected.push_back(c.module + ": " + line);
    EXPECT_EQ(lines_of(run.out, c.module), expected) << run.out;
    EXPECT_EQ(lines_of(run.out, sound), std::vector<std::string>{sound + ": ok"});
  }
  const ProgramResult json = run_host_lines({"check", "--format", "json", forged});
  const auto document = nlohmann::json::parse(json.out, nullptr, false);
  ASSERT_TRUE(document.is_object()) << json.out;
  EXPECT_EQ(document["modules"][0]["verdict"], "faults");
  EXPECT_EQ(document["modules"][0]["findings"].size(), 3u);
  EXPECT_EQ(document["exit_code"], 1);
}

// Faults of the file, one that keeps the module from loading, one of its
// name, a service table changed, and a sound module: the same report in
// either mode.
TEST(Verdicts, AWorkerAndTheProgramsOwnProcessFindTheSame) {
  const std::vector<std::string> modules = {MODULE_kel_drawing_broken, MODULE_kel_missing_function,
                                            MODULE_kel_broken_name, MODULE_kel_reach_table, sound};
  std::vector<std::string> isolated = {"check"}, in_process = {"check", "--in-process"};
  isolated.insert(isolated.end(), modules.begin(), modules.end());
  in_process.insert(in_process.end(), modules.begin(), modules.end());
  const ProgramResult worker = run_host_lines(isolated), own = run_host_lines(in_process);
  EXPECT_EQ(worker.out, own.out);
  EXPECT_EQ(split_tally(worker.err).before, split_tally(own.err).before);
  EXPECT_EQ(split_tally(worker.err).tally, split_tally(own.err).tally);
  EXPECT_EQ(worker.exit_code, 3u) << worker.out;
  EXPECT_EQ(own.exit_code, 3u) << own.out;
  // Every module of a host shares its service table, in a worker too.
  EXPECT_EQ(lines_of(worker.out, MODULE_kel_reach_table),
            std::vector<std::string>{std::string(MODULE_kel_reach_table) +
                                     ": fault: service-table-changed: changed the host's service table, which the "
                                     "host has put back; its answer does not count"});
  EXPECT_EQ(lines_of(worker.out, sound), std::vector<std::string>{sound + ": ok"});
  // The other verbs the same: the table is the host's, whatever the verb.
  const std::vector<std::string> describe = {"describe", MODULE_kel_reach_table, sound};
  std::vector<std::string> describe_here = describe;
  describe_here.insert(describe_here.begin() + 1, "--in-process");
  const ProgramResult described = run_host_lines(describe), described_here = run_host_lines(describe_here);
  EXPECT_EQ(described.exit_code, 3u);
  EXPECT_EQ(described.out, described_here.out);
  EXPECT_EQ(split_tally(described.err).before, split_tally(described_here.err).before);
  EXPECT_EQ(split_tally(described.err).before,
            "gauge-host: " + std::string(MODULE_kel_reach_table) +
                ": changed the host's service table, which the host has put back; its answer does not count\n");
  EXPECT_EQ(split_tally(described.err).tally, "gauge-host describe: 2 modules in T s: 1 described, 1 refused");
}

// 40 findings of 64 KiB each: each cut at 4 KiB, the module's report at 64
// KiB, one word on what went, in every format; the verdict counts them all.
TEST(Verdicts, OneModulesReportIsBoundedInEveryFormat) {
  const std::string flood = MODULE_kel_hostile_flood_text;
  const fs::path xml = scratch("bounded_report") / "check.xml";
  const ProgramResult text = run_host_lines({"check", flood, sound});
  EXPECT_EQ(text.exit_code, 1u) << text.err;
  const auto found = lines_of(text.out, flood);
  ASSERT_GT(found.size(), 2u);
  std::size_t bytes = 0;
  for (const std::string& line : found) {
    EXPECT_LE(line.size(), flood.size() + 40 + 4096);
    bytes += line.size() + 1;
  }
  EXPECT_LE(bytes, 64u * 1024 + 400);
  // What is kept and what is said to be cut make the whole text.
  std::smatch cut;
  ASSERT_TRUE(std::regex_search(found.front(), cut, std::regex(R"(: (y+) \[(\d+) more bytes of this finding cut\]$)")))
      << found.front().substr(0, 200);
  EXPECT_EQ(cut[1].length() + std::stoul(cut[2]), 65536u);
  const std::size_t shown = found.size() - 1;
  EXPECT_EQ(found.back(), flood + ": note: more-findings: " + std::to_string(40 - shown) + " more findings (" +
                              std::to_string((40 - shown) * 65536) +
                              " bytes of text) past the 64 KiB one module's report holds, not shown");
  EXPECT_EQ(lines_of(text.out, sound), std::vector<std::string>{sound + ": ok"});

  const ProgramResult json = run_host_lines({"check", "--format", "json", "--junit", text_of(xml), flood});
  const auto document = nlohmann::json::parse(json.out, nullptr, false);
  ASSERT_TRUE(document.is_object()) << json.out.substr(0, 2000);
  EXPECT_LE(json.out.size(), 64u * 1024 + 4096);
  const auto& findings = document["modules"][0]["findings"];
  EXPECT_EQ(findings.size(), shown + 1);
  for (const auto& f : findings) EXPECT_LE(f["text"].get<std::string>().size(), 4096u);
  EXPECT_EQ(findings.back()["id"], "more-findings");
  EXPECT_EQ(document["modules"][0]["verdict"], "faults");
  ASSERT_EQ(xml_errors(xml), "");
  EXPECT_LE(fs::file_size(xml), 64u * 1024 + 2 * 4096 + 4096) << "the message holds the first fault, the text all";
  // One result a case: every fault shown a line of it.
  EXPECT_EQ(xpath_value(xml, "count(//failure)"), "1");
  EXPECT_EQ(lines(xpath_value(xml, "string(//failure)")).size(), shown);
}

// However much a module sent first, how its run ended is said last, whole.
TEST(Verdicts, AModulesEndIsReportedPastItsBoundedFindings) {
  const std::string flood = MODULE_kel_hostile_flood_text_crash;
  const ProgramResult text = run_host_lines({"check", flood, sound});
  EXPECT_EQ(text.exit_code, 3u) << text.err;
  const auto found = lines_of(text.out, flood);
  ASSERT_GT(found.size(), 2u);
  EXPECT_TRUE(found[found.size() - 2].starts_with(flood + ": note: more-findings: ")) << found[found.size() - 2];
  EXPECT_TRUE(found.back().starts_with(flood + ": fault: crash-in-click-area: crashed in the callback of click area 1"))
      << found.back();
  EXPECT_EQ(lines_of(text.out, sound), std::vector<std::string>{sound + ": ok"});
}

}  // namespace
