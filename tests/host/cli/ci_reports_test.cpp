// check's reports for CI: the JSON document on standard output and the
// JUnit XML file, each read by a real parser and held to the same findings
// the text lines give; the JUnit file under the rules of every output.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <regex>

#include "tests/support/verb_runner.h"
#include "tests/support/xml_reader.h"

namespace {

namespace fs = std::filesystem;

// The lines `check` prints by default, made again from the JSON document.
std::vector<std::string> lines_of(const nlohmann::json& document) {
  std::vector<std::string> out;
  for (const auto& module : document["modules"]) {
    const std::string path = module["path"];
    for (const auto& f : module["findings"])
      out.push_back(path + ": " + f["level"].get<std::string>() + ": " + f["id"].get<std::string>() + ": " +
                    f["text"].get<std::string>());
    if (module["findings"].empty()) out.push_back(path + ": ok");
  }
  return out;
}

TEST(CiReports, JsonAndJunitHoldWhatTheLinesSay) {
  const fs::path dir = scratch("reports");
  const std::string junit = text_of(dir / "check.xml");
  const std::vector<std::string> modules = {MODULE_kel_drawing, MODULE_kel_drawing_broken,
                                            MODULE_kel_hostile_entry_crash};
  const ProgramResult text = run_host_lines({"check", modules[0], modules[1], modules[2]});
  const ProgramResult run =
      run_host_lines({"check", modules[0], modules[1], modules[2], "--format", "json", "--junit", junit});
  ASSERT_EQ(text.exit_code, 3u) << text.err;
  EXPECT_EQ(run.exit_code, 3u) << run.err;
  EXPECT_EQ(run.err, "");

  const nlohmann::json document = nlohmann::json::parse(run.out);
  EXPECT_EQ(document["exit_code"], 3);
  EXPECT_EQ(document["exit_meaning"], "a module's code crashed, overflowed its stack or ended the process");
  ASSERT_EQ(document["modules"].size(), 3u);
  // The lines hold no control characters here.
  EXPECT_EQ(wherever_mapped(lines_of(document)), wherever_mapped(lines(text.out)));
  const std::string verdicts[] = {"ok", "faults", "faults"};
  const int codes[] = {0, 1, 3};
  std::vector<std::vector<std::string>> faults(3);
  std::vector<std::string> notes(3);
  for (std::size_t i = 0; i < 3; ++i) {
    const auto& module = document["modules"][i];
    EXPECT_EQ(module["path"], modules[i]);
    EXPECT_EQ(module["verdict"], verdicts[i]);
    EXPECT_EQ(module["exit_code"], codes[i]);
    for (const auto& f : module["findings"]) {
      ASSERT_TRUE(f["level"] == "fault" || f["level"] == "note") << f;
      if (f["level"] == "fault") faults[i].push_back(f["id"]);
      else notes[i] += "note: " + f["id"].get<std::string>() + ": " + f["text"].get<std::string>() + "\n";
    }
  }
  EXPECT_FALSE(notes[1].empty());
  const auto& crash = document["modules"][2]["findings"].back();
  EXPECT_EQ(crash["id"], "crash-in-entry-routine");
  EXPECT_EQ(crash["stage"], "entry-routine");
  EXPECT_TRUE(std::regex_search(crash["text"].get<std::string>(), std::regex(" at 0x[0-9A-F]{8}$"))) << crash;
  EXPECT_TRUE(document["modules"][1]["findings"][0]["stage"].is_null());

  const fs::path xml = dir / "check.xml";
  ASSERT_EQ(xml_errors(xml), "");
  EXPECT_EQ(xpath_value(xml, "count(/testsuites/testsuite/testcase)"), "3");
  EXPECT_EQ(xpath_value(xml, "string(/testsuites/testsuite/@tests)"), "3");
  EXPECT_EQ(xpath_value(xml, "string(/testsuites/testsuite/@failures)"), "2");
  EXPECT_EQ(xpath_value(xml, "string(//property[@name='exit_code']/@value)"), "3");
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(modules[i]);
    const std::string test_case = "/testsuites/testsuite/testcase[" + std::to_string(i + 1) + "]";
    EXPECT_EQ(xpath_value(xml, "string(" + test_case + "/@name)"), modules[i]);
    EXPECT_EQ(xpath_value(xml, "count(" + test_case + "/failure)"), std::to_string(faults[i].size()));
    for (std::size_t f = 0; f < faults[i].size(); ++f)
      EXPECT_EQ(xpath_value(xml, "string(" + test_case + "/failure[" + std::to_string(f + 1) + "]/@type)"),
                faults[i][f]);
    EXPECT_EQ(xpath_value(xml, "string(" + test_case + "/system-out)"), notes[i]);
  }
}

TEST(CiReports, TextStaysTheDefaultAndFormatsAreNamed) {
  const ProgramResult text = run_host_lines({"check", MODULE_kel_drawing});
  EXPECT_EQ(text.out, std::string(MODULE_kel_drawing) + ": ok\n");
  EXPECT_EQ(run_host_lines({"check", MODULE_kel_drawing, "--format=text"}).out, text.out);
  const ProgramResult bad = run_host_lines({"check", MODULE_kel_drawing, "--format", "xml"});
  EXPECT_EQ(bad.exit_code, 2u);
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err, "gauge-host check: --format 'xml' is neither text nor json (see gauge-host check --help)\n");
  EXPECT_EQ(run_host_lines({"render", MODULE_kel_drawing, "--format", "json"}).exit_code, 2u);
}

// The JUnit file is an output like any other: checked before a module
// runs, never over one of the run's modules, whole or not at all.
TEST(CiReports, TheJunitFileFollowsTheOutputRules) {
  const fs::path dir = scratch("junit_rules");
  fs::copy_file(path_of(MODULE_kel_drawing), dir / "kel_drawing.gau");
  const std::string module = text_of(dir / "kel_drawing.gau");
  const std::string original = read(dir / "kel_drawing.gau");
  const struct {
    std::string junit;
    std::string err;
  } refused[] = {
      {module, "gauge-host: " + module + ": cannot be written: it is the module " + module + ", an input of this run\n"},
      {text_of(dir / "missing" / "check.xml"), "gauge-host: " + text_of(dir / "missing" / "check.xml") +
                                                   ": cannot be written: the folder " + text_of(dir / "missing") +
                                                   " does not exist\n"},
      {text_of(dir), "gauge-host: " + text_of(dir) + ": cannot be written: it is a folder\n"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.junit);
    const ProgramResult run = run_host_lines({"check", module, "--format", "json", "--junit", r.junit});
    EXPECT_EQ(run.exit_code, 1u);
    EXPECT_EQ(run.out, "");  // nothing ran
    EXPECT_EQ(run.err, r.err);
    EXPECT_EQ(read(dir / "kel_drawing.gau"), original);
  }
  EXPECT_FALSE(fs::exists(dir / "missing"));
  const ProgramResult twice = run_host_lines({"check", module, "--junit", "a.xml", "--junit=b.xml"});
  EXPECT_EQ(twice.exit_code, 2u);
  EXPECT_EQ(twice.err, "gauge-host check: --junit given twice (see gauge-host check --help)\n");

  // An existing report is replaced whole.
  std::ofstream(dir / "old.xml", std::ios::binary) << std::string(100000, 'x');
  EXPECT_EQ(run_host_lines({"check", module, "--junit=" + text_of(dir / "old.xml")}).exit_code, 0u);
  EXPECT_EQ(xml_errors(dir / "old.xml"), "");
  EXPECT_EQ(xpath_value(dir / "old.xml", "count(//testcase)"), "1");
}

}  // namespace
