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
  const Tallied err = split_tally(run.err);
  EXPECT_EQ(err.before, "");
  EXPECT_EQ(err.tally, "gauge-host check: 3 modules in T s: 1 ok, 0 with notes, 1 with faults, 1 crashed or hung");

  const nlohmann::json document = nlohmann::json::parse(run.out);
  EXPECT_EQ(document["exit_code"], 3);
  EXPECT_EQ(document["exit_meaning"], "a module's code crashed, overflowed its stack or ended the process");
  ASSERT_EQ(document["modules"].size(), 3u);
  // The lines hold no control characters here.
  EXPECT_EQ(wherever_mapped(lines_of(document)), wherever_mapped(lines(text.out)));
  const std::string verdicts[] = {"ok", "faults", "faults"};
  const int codes[] = {0, 1, 3};
  EXPECT_EQ(document["tool"], "gauge-host");
  EXPECT_EQ(document["version"], PROJECT_VERSION);
  EXPECT_EQ(document["totals"], nlohmann::json::parse(R"({"modules": 3, "ok": 1, "notes": 0, "faults": 1,
      "crashed_or_hung": 1, "allowed": 0, "seconds": )" + document["totals"]["seconds"].dump() + "}"));
  EXPECT_GT(document["totals"]["seconds"].get<double>(), 0.0);
  std::vector<std::vector<std::string>> faults(3);
  std::vector<std::string> fault_lines(3), notes(3);
  for (std::size_t i = 0; i < 3; ++i) {
    const auto& module = document["modules"][i];
    EXPECT_EQ(module["path"], modules[i]);
    EXPECT_EQ(module["verdict"], verdicts[i]);
    EXPECT_EQ(module["exit_code"], codes[i]);
    EXPECT_GT(module["seconds"].get<double>(), 0.0);
    for (const auto& f : module["findings"]) {
      ASSERT_TRUE(f["level"] == "fault" || f["level"] == "note") << f;
      EXPECT_EQ(f["allowed"], false);
      const std::string stage = f["stage"].is_null() ? "" : " in " + f["stage"].get<std::string>();
      const std::string line = f["id"].get<std::string>() + stage + ": " + f["text"].get<std::string>() + "\n";
      if (f["level"] == "fault") {
        faults[i].push_back(f["id"]);
        fault_lines[i] += "fault: " + line;
      } else {
        notes[i] += "note: " + line;
      }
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
  EXPECT_EQ(xpath_value(xml, "string(/testsuites/testsuite/@failures)"), "1");
  EXPECT_EQ(xpath_value(xml, "string(/testsuites/testsuite/@errors)"), "1");
  EXPECT_EQ(xpath_value(xml, "string(//property[@name='exit_code']/@value)"), "3");
  EXPECT_EQ(xpath_value(xml, "string(//property[@name='tool']/@value)"), "gauge-host");
  EXPECT_EQ(xpath_value(xml, "string(//property[@name='version']/@value)"), PROJECT_VERSION);
  // All three modules in one folder: the suite is named by it.
  EXPECT_EQ(xpath_value(xml, "string(/testsuites/testsuite/@name)"), modules[0].substr(0, modules[0].find_last_of("/\\")));
  EXPECT_TRUE(std::regex_match(xpath_value(xml, "string(//testsuite/@timestamp)"),
                               std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}")));
  EXPECT_NE(xpath_value(xml, "string(//testsuite/@hostname)"), "");
  EXPECT_EQ(xpath_value(xml, "count(//*[@time][not(@time > 0)])"), "0");
  // A crash is the tester's error, a fault a failure: one result a case,
  // named by the module's end or its first fault, every fault a line of it.
  const std::string results[] = {"", "failure", "error"};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(modules[i]);
    const std::string test_case = "/testsuites/testsuite/testcase[" + std::to_string(i + 1) + "]";
    EXPECT_EQ(xpath_value(xml, "string(" + test_case + "/@name)"), modules[i]);
    EXPECT_EQ(xpath_value(xml, "count(" + test_case + "/*[self::failure or self::error])"), i == 0 ? "0" : "1");
    if (i > 0) {
      const std::string result = test_case + "/" + results[i];
      EXPECT_EQ(xpath_value(xml, "string(" + result + "/@type)"), i == 2 ? faults[i].back() : faults[i].front());
      EXPECT_EQ(xpath_value(xml, "string(" + result + ")"), fault_lines[i]);
    }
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
