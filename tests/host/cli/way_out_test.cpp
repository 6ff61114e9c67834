// Bad input a panel builder or an add-on site meets first, each told in one
// line that names what to do, and nothing written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/verb_runner.h"

namespace {

namespace fs = std::filesystem;

// kel_drawing's bytes with the machine of its PE header changed.
std::string with_machine(const std::string& name, std::uint16_t machine) {
  std::string bytes = read(path_of(MODULE_kel_drawing));
  const std::size_t pe = static_cast<unsigned char>(bytes[0x3C]) | static_cast<unsigned char>(bytes[0x3D]) << 8;
  bytes[pe + 4] = static_cast<char>(machine & 0xFF);
  bytes[pe + 5] = static_cast<char>(machine >> 8);
  return write_module(name, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

TEST(WayOut, EveryBadInputIsOneLineThatSaysWhatToDo) {
  const fs::path dir = scratch("way_out");
  fs::create_directories(dir / "no_modules" / "sub");
  fs::create_directories(dir / "mods");
  std::ofstream(dir / "mods" / "empty.gau").close();
  fs::copy_file(path_of(MODULE_kel_drawing), dir / "mods" / "kel_drawing.gau");
  const std::string empty = text_of(dir / "mods" / "empty.gau");
  const std::string module = text_of(dir / "mods" / "kel_drawing.gau");
  const std::string folder = text_of(dir / "mods");
  const std::string none = text_of(dir / "no_modules");
  const std::string wide = with_machine("kel_wide", 0x8664), arm = with_machine("kel_arm", 0x1C4);
  const auto before = snapshot(dir);
  const struct {
    std::vector<std::string> arguments;
    unsigned long exit_code;
    std::string err;
  } cases[] = {
      {{"help", "nosuch"}, 2, "gauge-host: unknown verb 'nosuch' (see gauge-host --help)"},
      {{"help", "check", "render"}, 2, "gauge-host help: 'render' is one argument too many (expected VERB)"},
      {{"--version", "extra"}, 2, "gauge-host --version: 'extra' is one argument too many (expected no arguments)"},
      {{"describe", empty}, 1,
       "gauge-host: " + empty + ": not a 32-bit Windows DLL: the file is empty: copy or build the module again"},
      {{"describe", wide}, 1,
       "gauge-host: " + wide + ": not a 32-bit Windows DLL: a 64-bit module (machine 0x8664): build it for 32-bit "
                               "x86 (i686)"},
      {{"describe", arm}, 1,
       "gauge-host: " + arm + ": not a 32-bit Windows DLL: machine 0x1C4 is not x86: build it for 32-bit x86 (i686)"},
      {{"describe", folder}, 1,
       "gauge-host: " + folder +
           ": is a folder, not a module: give its modules as FOLDER/*.gau (check also takes the FOLDER itself)"},
      {{"check", "--junit", module}, 2,
       "gauge-host check: missing MODULE.gau: --junit took '" + module +
           "', a module, for the file it writes; give --junit a file of its own first (--junit check.xml " + module +
           ") (see gauge-host check --help)"},
      {{"render", "-o", module}, 2,
       "gauge-host render: missing MODULE.gau: -o took '" + module +
           "', a module, for the file it writes; give -o a file of its own first (-o OUT " + module +
           ") (see gauge-host render --help)"},
      {{"check", none}, 2,
       "gauge-host check: the folder '" + none +
           "' holds no module (no .gau file; --recursive looks in its subfolders too) (see gauge-host check --help)"},
      {{"preview", none, "-o", text_of(dir / "preview")}, 1,
       "gauge-host: " + none + ": holds no module (no .gau file): give the folder the modules are in; nothing was "
                              "written"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const ProgramResult run = run_host_lines(c.arguments);
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err + "\n");
  }
  EXPECT_TRUE(snapshot(dir) == before) << "a refused run wrote something";

  // In check the same words are the module's finding.
  const ProgramResult checked = run_host_lines({"check", empty, wide});
  EXPECT_EQ(lines(checked.out),
            (std::vector<std::string>{
                empty + ": fault: module-refused: not a 32-bit Windows DLL: the file is empty: copy or build the "
                        "module again",
                wide + ": fault: module-refused: not a 32-bit Windows DLL: a 64-bit module (machine 0x8664): build "
                       "it for 32-bit x86 (i686)"}));

  // help VERB is the verb's own help, as VERB --help gives it.
  const ProgramResult help = run_host_lines({"help", "check"});
  EXPECT_EQ(help.exit_code, 0u);
  EXPECT_EQ(help.out, run_host_lines({"check", "--help"}).out);
  EXPECT_EQ(run_host_lines({"--help", "render"}).out, run_host_lines({"render", "--help"}).out);
}

}  // namespace
