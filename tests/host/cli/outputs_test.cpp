// Outputs never overwrite an input: an output path that is one of the run's
// modules, however it is written, is refused before anything runs, and the
// preview never gives two modules' pictures one name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>

#include "tests/support/verb_runner.h"

namespace {

namespace fs = std::filesystem;

std::string windows(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

TEST(Outputs, AnOutputThatIsTheModuleIsRefusedAndTheModuleKept) {
  const fs::path dir = scratch("over_module");
  fs::create_directories(dir / "sub");
  fs::copy_file(path_of(MODULE_kel_drawing), dir / "kel_x.gau");
  const std::string module = text_of(dir / "kel_x.gau");
  const std::string original = read(dir / "kel_x.gau");
  const std::string folder = text_of(dir);
  // The same file, written otherwise each time.
  const std::string spellings[] = {
      module,
      text_of(dir / "KEL_X.GAU"),
      windows(folder) + "\\.\\kel_x.gau",
      folder + "/sub/../kel_x.gau",
      windows(folder) + "\\sub\\..\\\\kel_x.gau",
  };
  for (const std::string& output : spellings) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"render", module, "-o", output},
          std::vector<std::string>{"click", module, "5", "5", "-o", output}}) {
      SCOPED_TRACE(arguments.front() + " -o " + output);
      const ProgramResult run = run_host(arguments);
      EXPECT_EQ(run.exit_code, 1u);
      EXPECT_EQ(run.out, "");  // refused before the module ran
      EXPECT_EQ(run.err, "gauge-host: " + output + ": cannot be written: it is the module " + module +
                             ", an input of this run\n");
      EXPECT_EQ(read(dir / "kel_x.gau"), original);
    }
  }
  // Another file of the folder is written as ever.
  EXPECT_EQ(run_host({"render", module, "-o", text_of(dir / "kel_x.png")}).exit_code, 0u);
}

// Two modules whose names differ only in letter case are one name to
// Windows: the second one's pictures are kept apart, and the page shows
// every picture it names.
TEST(Outputs, PreviewKeepsPicturesOfModulesNamedAlikeApart) {
  const fs::path in = path_of(ALIKE_DIR), out = scratch("alike_out");
  std::set<std::string> listed;
  for (const auto& entry : fs::directory_iterator(in)) listed.insert(entry.path().filename().string());
  ASSERT_EQ(listed, (std::set<std::string>{"KEL_Drawing.gau", "kel_drawing.gau"}));

  const ProgramResult run = run_host({"preview", text_of(in), "-o", text_of(out)});
  ASSERT_EQ(run.exit_code, 0u) << run.err;
  std::set<std::string> written;
  for (const auto& entry : fs::directory_iterator(out)) {
    std::string name = entry.path().filename().string();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_TRUE(written.insert(name).second) << name << " twice, whatever the case";
  }
  const std::string page = read(out / "index.html");
  std::set<std::string> shown;
  const std::regex image("src=\"([^\"]+)\"");
  for (auto it = std::sregex_iterator(page.begin(), page.end(), image); it != std::sregex_iterator(); ++it) {
    const std::string file = (*it)[1];
    EXPECT_TRUE(fs::exists(out / file)) << file;
    shown.insert(file);
  }
  EXPECT_EQ(shown.size() + 1, written.size());  // and index.html
  EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const std::string& f) { return f.starts_with("KEL_Drawing-"); }));
  EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const std::string& f) { return f.starts_with("kel_drawing~2-"); }));
  EXPECT_NE(run.out.find("2 module(s)"), std::string::npos) << run.out;
}

}  // namespace
