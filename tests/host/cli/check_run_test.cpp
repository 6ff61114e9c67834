// check over many modules as an add-on site and its CI run it: the closing
// tally and --quiet on a mixed run, --strict and --allow, folders and
// --jobs giving the report the module list gives.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "tests/support/shipped_modules.h"
#include "tests/support/verb_runner.h"
#include "tests/support/xml_reader.h"

namespace {

namespace fs = std::filesystem;

std::string jets() {
  const ShippedModule* shipped = find_shipped("kel_jets");
  return shipped != nullptr ? shipped->path : "";
}

// The lines of `out` that fail the run as --quiet prints them.
std::string fault_lines(const std::string& out) {
  std::string faults;
  for (const std::string& line : lines(out))
    if (line.find(": fault: ") != std::string::npos) faults += line + "\n";
  return faults;
}

// A sound module, one with a note only, one with faults, one that crashes
// and one that hangs: one of each in the tally, the highest exit code.
TEST(CheckRun, TallyAndQuietOnAMixedRun) {
  ASSERT_NE(jets(), "");
  const std::vector<std::string> run = {"check",
                                        "--time-limit",
                                        "0.5",
                                        MODULE_kel_drawing,
                                        jets(),
                                        MODULE_kel_drawing_broken,
                                        MODULE_kel_hostile_entry_crash,
                                        MODULE_kel_hostile_click_loop};
  const std::string tally = "gauge-host check: 5 modules in T s: 1 ok, 1 with notes, 1 with faults, 2 crashed or hung";
  const ProgramResult all = run_host_lines(run);
  EXPECT_EQ(all.exit_code, 4u);
  EXPECT_EQ(split_tally(all.err).before, "");
  EXPECT_EQ(split_tally(all.err).tally, tally);
  EXPECT_EQ(lines_of(all.out, MODULE_kel_drawing), std::vector<std::string>{std::string(MODULE_kel_drawing) + ": ok"});
  EXPECT_EQ(lines_of(all.out, jets()).size(), 1u);

  std::vector<std::string> quiet = run;
  quiet.push_back("--quiet");
  const ProgramResult q = run_host_lines(quiet);
  EXPECT_EQ(q.exit_code, 4u);
  EXPECT_EQ(wherever_mapped(lines(q.out)), wherever_mapped(lines(fault_lines(all.out))));
  EXPECT_EQ(lines_of(q.out, MODULE_kel_hostile_entry_crash).size(), 1u);
  EXPECT_EQ(lines_of(q.out, MODULE_kel_hostile_click_loop).size(), 1u);
  EXPECT_EQ(split_tally(q.err).before, "");
  EXPECT_EQ(split_tally(q.err).tally, tally);

  // One module, quiet and sound: nothing but the tally.
  const ProgramResult one = run_host_lines({"check", "-q", MODULE_kel_drawing});
  EXPECT_EQ(one.exit_code, 0u);
  EXPECT_EQ(one.out, "");
  EXPECT_EQ(split_tally(one.err).tally,
            "gauge-host check: 1 module in T s: 1 ok, 0 with notes, 0 with faults, 0 crashed or hung");
}

// A note passes unless --strict; an allowed finding is printed as allowed
// and counts nowhere; a fault allowed by another id is still a fault.
TEST(CheckRun, StrictAndAllowDecideWhatFailsTheRun) {
  ASSERT_NE(jets(), "");
  const fs::path dir = scratch("allow");
  const std::string allow_file = text_of(dir / "allowed.txt");
  std::ofstream(dir / "allowed.txt") << "# the shipped note\n\n  click-area-past-edge=kel_jets.gau  \r\n";
  const std::string fixture = MODULE_kel_fixture;
  const struct {
    std::vector<std::string> arguments;
    unsigned long exit_code;
    std::string first_line;  // after "MODULE: "
  } cases[] = {
      {{jets()}, 0, "note: click-area-past-edge: "},
      {{jets(), "--strict"}, 1, "note: click-area-past-edge: "},
      {{jets(), "--strict", "--allow", "click-area-past-edge"}, 0, "allowed note: click-area-past-edge: "},
      {{jets(), "--strict", "--allow=click-area-past-edge=kel_jets.gau"}, 0, "allowed note: click-area-past-edge: "},
      {{jets(), "--strict", "--allow", "click-area-past-edge=*/KEL_J*.gau"}, 0, "allowed note: click-area-past-edge: "},
      {{jets(), "--strict", "--allow", "click-area-past-edge=kel_dash.gau"}, 1, "note: click-area-past-edge: "},
      {{jets(), "--strict", "--allow", "no-tooltip"}, 1, "note: click-area-past-edge: "},
      {{jets(), "--strict", "--allow-file", allow_file}, 0, "allowed note: click-area-past-edge: "},
      {{fixture, "--allow", "click-area-past-edge"}, 1, "fault: bitmap-missing: "},
      {{fixture, "--allow", "bitmap-missing"}, 1, "allowed fault: bitmap-missing: "},
      {{fixture, "--allow", "bitmap-missing", "--allow", "no-version-block"}, 0, "allowed fault: bitmap-missing: "},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = {"check"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const std::string module = c.arguments.front();
    SCOPED_TRACE(testing::PrintToString(arguments));
    const ProgramResult run = run_host_lines(arguments);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
    ASSERT_FALSE(lines_of(run.out, module).empty()) << run.out;
    EXPECT_TRUE(lines_of(run.out, module).front().starts_with(module + ": " + c.first_line)) << run.out;
  }

  // In the reports: marked allowed, outside the failing results, counted apart.
  const fs::path xml = dir / "check.xml";
  const ProgramResult json = run_host_lines(
      {"check", "--format", "json", "--junit", text_of(xml), "--allow", "bitmap-missing", fixture, jets()});
  EXPECT_EQ(json.exit_code, 1u);
  const nlohmann::json document = nlohmann::json::parse(json.out);
  EXPECT_EQ(document["totals"]["allowed"], 5);
  EXPECT_EQ(document["totals"]["faults"], 1);
  EXPECT_EQ(document["modules"][0]["findings"][0]["allowed"], true);
  EXPECT_EQ(document["modules"][0]["findings"].back()["allowed"], false);
  EXPECT_EQ(split_tally(json.err).tally, "gauge-host check: 2 modules in T s: 0 ok, 1 with notes, 1 with faults, 0 "
                                          "crashed or hung, 5 findings allowed");
  EXPECT_EQ(xpath_value(xml, "string(//testcase[1]/failure/@type)"), "no-version-block");
  EXPECT_EQ(xpath_value(xml, "count(//testcase[1]/failure[contains(., 'bitmap-missing')])"), "0");
  EXPECT_NE(xpath_value(xml, "string(//testcase[1]/system-out)").find("allowed fault: bitmap-missing: "),
            std::string::npos);

  // What cannot be allowed, and a bad allow file, refused before anything runs.
  std::ofstream(dir / "bad.txt") << "click-area-past-edge\nclick-area-past-edg=kel_jets.gau\n";
  const struct {
    std::vector<std::string> arguments;
    std::string err;
  } refused[] = {
      {{"--allow", "click-area-past-edg"},
       "--allow 'click-area-past-edg': 'click-area-past-edg' is no finding id (check --help lists them)"},
      {{"--allow", "module-refused"},
       "--allow 'module-refused': module-refused means the module was not checked or its code crashed or hung, which "
       "no run may pass over"},
      {{"--allow", "crash-in-click-area"},
       "--allow 'crash-in-click-area': 'crash-in-click-area' is no finding id (check --help lists them)"},
      {{"--allow", "no-tooltip="},
       "--allow 'no-tooltip=' names no module after '=' (expected ID=MODULE-PATTERN, e.g. "
       "click-area-past-edge=kel_jets.gau)"},
      {{"--allow-file", text_of(dir / "bad.txt")},
       text_of(dir / "bad.txt") +
           ", line 2: 'click-area-past-edg=kel_jets.gau': 'click-area-past-edg' is no finding id (check --help "
           "lists them)"},
      {{"--allow-file", text_of(dir / "none.txt")},
       "--allow-file '" + text_of(dir / "none.txt") + "' cannot be read: No such file or directory"},
  };
  for (const auto& r : refused) {
    std::vector<std::string> arguments = {"check", jets()};
    arguments.insert(arguments.end(), r.arguments.begin(), r.arguments.end());
    const ProgramResult run = run_host_lines(arguments);
    EXPECT_EQ(run.exit_code, 2u);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "gauge-host check: " + r.err + " (see gauge-host check --help)\n");
  }
}

// A folder is its modules in the order a pattern gives them, whatever the
// number of workers; --recursive adds its subfolders'.
TEST(CheckRun, AFolderAndAnyJobsGiveTheModuleListsReport) {
  const fs::path dir = scratch("uploads");
  fs::create_directories(dir / "new");
  fs::copy_file(path_of(MODULE_kel_drawing), dir / "b_sound.gau");
  fs::copy_file(path_of(MODULE_kel_drawing_broken), dir / "A_broken.gau");
  fs::copy_file(path_of(MODULE_kel_hostile_entry_crash), dir / "c_crash.GAU");
  fs::copy_file(path_of(MODULE_kel_fixture), dir / "new" / "d_fixture.gau");
  std::ofstream(dir / "readme.txt") << "not a module\n";
  const std::string folder = text_of(dir);
  const std::vector<std::string> listed = {folder + "/A_broken.gau", folder + "/b_sound.gau", folder + "/c_crash.GAU"};

  std::vector<std::string> by_list = {"check"};
  by_list.insert(by_list.end(), listed.begin(), listed.end());
  const ProgramResult expected = run_host_lines(by_list);
  ASSERT_EQ(expected.exit_code, 3u) << expected.err;
  ASSERT_EQ(lines(expected.out).front().substr(0, listed[0].size()), listed[0]);
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"check", folder},
                                                    std::vector<std::string>{"check", folder, "--jobs", "1"},
                                                    std::vector<std::string>{"check", folder + "/", "-j", "8"},
                                                    std::vector<std::string>{"check", folder + "/*.gau", "--jobs=2"}}) {
    SCOPED_TRACE(testing::PrintToString(arguments));
    const ProgramResult run = run_host_lines(arguments);
    EXPECT_EQ(run.exit_code, expected.exit_code);
    EXPECT_EQ(wherever_mapped(lines(run.out)), wherever_mapped(lines(expected.out)));
    EXPECT_EQ(split_tally(run.err).tally, split_tally(expected.err).tally);
  }
  const ProgramResult recursive = run_host_lines({"check", folder, "--recursive", "--format", "json"});
  const nlohmann::json document = nlohmann::json::parse(recursive.out);
  ASSERT_EQ(document["modules"].size(), 4u);
  EXPECT_EQ(document["modules"][3]["path"], folder + "/new/d_fixture.gau");

  // The JUnit suite is named by the folder, or as told.
  const fs::path xml = scratch("uploads_report") / "check.xml";
  EXPECT_EQ(run_host_lines({"check", folder, "--junit", text_of(xml)}).exit_code, 3u);
  EXPECT_EQ(xpath_value(xml, "string(/testsuites/testsuite/@name)"), folder);
  EXPECT_EQ(run_host_lines({"check", folder, "--junit", text_of(xml), "--junit-suite", "nightly uploads"}).exit_code,
            3u);
  EXPECT_EQ(xpath_value(xml, "string(/testsuites/testsuite/@name)"), "nightly uploads");

  const fs::path empty = scratch("no_uploads");
  fs::create_directories(empty / "sub");
  const ProgramResult none = run_host_lines({"check", text_of(empty)});
  EXPECT_EQ(none.exit_code, 2u);
  EXPECT_EQ(none.err, "gauge-host check: the folder '" + text_of(empty) +
                          "' holds no module (no .gau file; --recursive looks in its subfolders too) (see gauge-host "
                          "check --help)\n");
  for (const char* jobs : {"0", "9", "two", "1.5"}) {
    const ProgramResult run = run_host_lines({"check", folder, "--jobs", jobs});
    EXPECT_EQ(run.exit_code, 2u);
    EXPECT_EQ(run.err, "gauge-host check: --jobs '" + std::string(jobs) +
                           "' is not a whole number of workers from 1 to 8 (see gauge-host check --help)\n");
  }
}

}  // namespace
