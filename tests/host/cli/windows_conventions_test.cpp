// What a Windows program does for itself, beyond verb_conventions_test.sh:
// module patterns in every verb that takes modules, sorted as a Windows
// folder lists them, and -o - for click, whose report shares standard output.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/verb_runner.h"

namespace {

namespace fs = std::filesystem;

// A folder of modules named so that sorting by exact letters and sorting
// regardless of case differ, beside what no *.gau pattern may take: another
// file, a folder named like a module, a longer extension.
fs::path modules_folder() {
  const fs::path dir = scratch("patterns");
  for (const char* name : {"c_three.gau", "B_two.gau", "a_one.gau", "a_one.gauge", "notes.txt"})
    fs::copy_file(path_of(MODULE_kel_drawing), dir / name);
  fs::create_directories(dir / "d_folder.gau");
  return dir;
}

TEST(WindowsConventions, ModulePatternsAreExpandedSortedRegardlessOfCase) {
  const fs::path dir = modules_folder();
  const std::string folder = text_of(dir);
  std::string windows_folder = folder;
  std::replace(windows_folder.begin(), windows_folder.end(), '/', '\\');
  const struct {
    std::string pattern;
    std::vector<std::string> modules;  // as the lines name them
  } cases[] = {
      {folder + "/*.gau", {folder + "/a_one.gau", folder + "/B_two.gau", folder + "/c_three.gau"}},
      {windows_folder + "\\*.GAU", {windows_folder + "\\a_one.gau", windows_folder + "\\B_two.gau",
                                    windows_folder + "\\c_three.gau"}},
      {folder + "/?_one.gau", {folder + "/a_one.gau"}},
      {folder + "/b*", {folder + "/B_two.gau"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    const ProgramResult run = run_host_lines({"check", c.pattern});
    EXPECT_EQ(run.exit_code, 1u) << run.err;  // each copy is named otherwise than its gauge
    std::vector<std::string> named;
    for (const std::string& line : lines(run.out)) {
      const std::string module = line.substr(0, line.find(": "));
      if (named.empty() || named.back() != module) named.push_back(module);
    }
    EXPECT_EQ(named, c.modules) << run.out;
  }
  // Within the working folder, and with literal paths among patterns.
  RunOptions here;
  here.working_directory = folder;
  const ProgramResult mixed = run_host({"check", "c_*.gau", "a_one.gau", "a_on?.gau"}, here);
  EXPECT_EQ(mixed.exit_code, 1u) << mixed.err;
  EXPECT_TRUE(mixed.out.starts_with("c_three.gau: ")) << mixed.out;
  EXPECT_NE(mixed.out.find("\na_one.gau: "), std::string::npos) << mixed.out;
}

TEST(WindowsConventions, EveryVerbThatTakesModulesExpandsThem) {
  const fs::path dir = modules_folder(), out = scratch("pattern_outputs");
  const std::string one = text_of(dir) + "/a_on?.gau";
  const std::vector<std::vector<std::string>> runs = {
      {"describe", one},
      {"render", one, "-o", text_of(out / "render.png")},
      {"click", one, "5", "5"},
      {"values", one, "0"},
      {"bitmaps", one, "-o", text_of(out / "bitmaps")},
  };
  for (const auto& arguments : runs) {
    SCOPED_TRACE(arguments.front());
    const ProgramResult run = run_host_lines(arguments);
    EXPECT_EQ(run.exit_code, 0u) << run.err;
    EXPECT_EQ(run.err, "");
  }
  EXPECT_TRUE(fs::exists(out / "render.png"));
}

// render's -o - and the rest of these conventions, as a Windows user meets
// them, are verb_conventions_test.sh's; here the verb whose report shares
// standard output, and what "-" never becomes.
TEST(WindowsConventions, ClickWritesItsPictureToStandardOutputAndItsReportBeside) {
  const fs::path dir = scratch("dash");
  RunOptions here;
  here.working_directory = text_of(dir);
  const ProgramResult to_file = run_host({"click", MODULE_kel_drawing, "5", "5", "-o", "c.png"}, here);
  ASSERT_EQ(to_file.exit_code, 0u) << to_file.err;
  const ProgramResult clicked = run_host({"click", MODULE_kel_drawing, "5", "5", "-o", "-"}, here);
  EXPECT_EQ(clicked.exit_code, 0u) << clicked.err;
  EXPECT_TRUE(clicked.out.starts_with("\x89PNG\r\n\x1a\n"));  // binary: no CR added or taken
  EXPECT_EQ(clicked.out, read(dir / "c.png"));
  EXPECT_EQ(clicked.err, to_file.out);

  // check's standard output holds its own report.
  const ProgramResult junit = run_host({"check", MODULE_kel_drawing, "--junit", "-"}, here);
  EXPECT_EQ(junit.exit_code, 2u);
  EXPECT_EQ(junit.out, "");
  EXPECT_EQ(junit.err,
            "gauge-host check: --junit - (standard output) is refused: name a FILE (see gauge-host check --help)\n");
  EXPECT_FALSE(fs::exists(dir / "-"));
  // A file named "-" is still written when its path says so.
  EXPECT_EQ(run_host({"render", MODULE_kel_drawing, "-o", "./-"}, here).exit_code, 0u);
  EXPECT_TRUE(fs::exists(dir / "-"));
}

}  // namespace
