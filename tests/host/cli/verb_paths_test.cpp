// Paths through every verb of gauge-host.exe: letters beyond ASCII in module
// and output paths, one shape of message for every output problem, checked
// before any work is done or anything printed, module paths that name no
// readable module told apart, paths shown as the user wrote them, and the
// same LF text on every platform.
#include <gtest/gtest.h>
#include <windows.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "tests/support/verb_runner.h"

namespace {

namespace fs = std::filesystem;

// Paths as a panel builder types them: with slashes, under the scratch folder.
std::string under(const fs::path& dir, const std::string& name) {
  std::string text = text_of(dir);
  std::replace(text.begin(), text.end(), '\\', '/');
  // An empty name gives the folder itself with no trailing slash, so that the result can be
  // compared exactly with what the host prints. Only the folder's backslashes are turned; `name`
  // is taken as it stands.
  return name.empty() ? text : text + "/" + name;
}

// Swaps each "MODULE" in the list for the real path, in place, and returns the verb for the test
// to branch on. The caller passes a copy, or the placeholder would be gone for the next module.
std::string with_module(std::vector<std::string>& arguments, const std::string& module) {
  for (std::string& a : arguments) {
    if (a == "MODULE") a = module;
  }
  return arguments.front();
}

// A folder of the system's that refuses new files to everyone, root too
// (sysfs); std::nullopt where there is none to be had.
std::optional<std::string> folder_refusing_files() {
  const std::string folder = "Z:/sys";
  const std::wstring probe = L"Z:\\sys\\gauge-host-test-probe";
  // CREATE_NEW never opens an existing file, and the delete-on-close flag removes the probe again
  // where the folder accepts it, so that probing leaves nothing behind.
  const HANDLE file =
      CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    CloseHandle(file);
    return std::nullopt;
  }
  // Only "access denied" proves a refusal. A missing drive or folder fails with another code and
  // gives std::nullopt, and the cases built on it are skipped. The code is read at once, before
  // another system call can replace it.
  return GetLastError() == ERROR_ACCESS_DENIED ? std::optional(folder) : std::nullopt;
}

// A file of the system's that exists and that nobody may read (a sysfs
// entry that only takes writes).
std::optional<std::string> file_refusing_reads() {
  const std::string file = "Z:/sys/bus/pci/rescan";
  // Existence is settled first, through the attributes, which can be had without opening the file
  // for reading.
  if (GetFileAttributesW(L"Z:\\sys\\bus\\pci\\rescan") == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  const HANDLE handle = CreateFileW(L"Z:\\sys\\bus\\pci\\rescan", GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
  if (handle != INVALID_HANDLE_VALUE) {
    CloseHandle(handle);
    return std::nullopt;
  }
  return GetLastError() == ERROR_ACCESS_DENIED ? std::optional(file) : std::nullopt;
}

TEST(VerbPaths, EveryVerbEndsItsLinesWithLfAlone) {
  const fs::path dir = scratch("line-ends");
  // The list mixes runs that succeed with runs that fail, on usage or on a module, so that both
  // output streams are exercised. One run names a sound, a broken and an absent module together.
  const std::vector<std::vector<std::string>> runs = {
      {"--help"},
      {"--version"},
      {"bogus"},
      {"describe", MODULE_kel_drawing},
      {"describe", MODULE_kel_drawing, MODULE_kel_drawing_broken, under(dir, "none.gau")},
      {"check", MODULE_kel_drawing, MODULE_kel_drawing_broken},
      {"values", MODULE_kel_drawing, "1", "-1"},
      {"click", MODULE_kel_drawing, "30", "5"},
      {"bitmaps", MODULE_kel_drawing, "-o", under(dir, "bitmaps")},
      {"render", "--help"},
      {"render", MODULE_kel_drawing, "--set", "x"},
  };
  for (const auto& arguments : runs) {
    const ProgramResult r = run_host(arguments);
    // Without this, a verb that printed nothing at all would pass the two searches below.
    EXPECT_FALSE(r.out.empty() && r.err.empty()) << arguments.front();
    EXPECT_EQ(r.out.find('\r'), std::string::npos) << arguments.front() << ": " << r.out;
    EXPECT_EQ(r.err.find('\r'), std::string::npos) << arguments.front() << ": " << r.err;
  }
}

TEST(VerbPaths, VersionIsTheProjectVersion) {
  const ProgramResult r = run_host({"--version"});
  EXPECT_EQ(r.exit_code, 0u);
  // The macro is a string literal joined to its neighbours at compile time. The whole output is
  // compared, so anything after the one newline fails.
  EXPECT_EQ(r.out, "gauge-host " PROJECT_VERSION "\n");
  EXPECT_EQ(r.err, "");
}

TEST(VerbPaths, LettersBeyondAsciiInModuleAndOutputPaths) {
  const fs::path dir = scratch("Gauges ünï 模块 ø");
  fs::copy_file(fs::path(MODULE_kel_drawing), dir / "kel_drawing.gau");
  const std::string module = under(dir, "kel_drawing.gau");

  const ProgramResult render = run_host({"render", module, "--set", "903=1", "-o", under(dir, "å3.png")});
  EXPECT_EQ(render.exit_code, 0u) << render.err;
  // A PNG file begins with the byte 0x89 and then the letters PNG, hence three characters from
  // offset 1.
  EXPECT_EQ(read(dir / path_of("å3.png")).substr(1, 3), "PNG");

  const ProgramResult click = run_host({"click", module, "30", "5", "-o", under(dir, "après clic.png")});
  EXPECT_EQ(click.exit_code, 0u) << click.err;
  EXPECT_TRUE(fs::exists(dir / path_of("après clic.png")));

  const ProgramResult described = run_host({"describe", module});
  EXPECT_EQ(described.exit_code, 0u) << described.err;
  // The member must equal the argument exactly, forward slashes included; a path the host had
  // normalised would differ.
  EXPECT_EQ(nlohmann::json::parse(described.out, nullptr, false).value("module", ""), module);

  const ProgramResult values = run_host({"values", module, "1"});
  EXPECT_EQ(nlohmann::json::parse(values.out, nullptr, false).value("module", ""), module);

  const ProgramResult bitmaps = run_host({"bitmaps", module, "-o", under(dir, "bïtmaps")});
  EXPECT_EQ(bitmaps.exit_code, 0u) << bitmaps.err;
  EXPECT_EQ(nlohmann::json::parse(bitmaps.out, nullptr, false).value("module", ""), module);
  EXPECT_FALSE(fs::is_empty(dir / path_of("bïtmaps")));

  const ProgramResult check = run_host({"check", module});
  EXPECT_EQ(check.out, module + ": ok\n");

  const ProgramResult preview = run_host({"preview", under(dir, ""), "-o", under(dir, "prévu")});
  EXPECT_EQ(preview.exit_code, 0u) << preview.err;
  // The 24 pictures are 12 states of one gauge, each drawn twice. The folder must hold a single
  // module at this point: the misnamed copy is added after this run, as it would raise the first
  // count to 2.
  EXPECT_EQ(preview.out, "preview: 1 module(s), 24 picture(s), 0 refused -> " + under(dir, "prévu/index.html") + "\n");
  const std::string index = read(dir / path_of("prévu") / "index.html");
  EXPECT_NE(index.find("<code>" + under(dir, "") + "</code>"), std::string::npos);

  // A file named otherwise than its gauge is named in the finding as it is.
  fs::copy_file(fs::path(MODULE_kel_drawing), dir / path_of("kél.gau"));
  const ProgramResult misnamed = run_host({"check", under(dir, "kél.gau")});
  EXPECT_NE(misnamed.out.find("differs from the file name \"kél.gau\""), std::string::npos) << misnamed.out;
}

// The same module problems in every verb that loads a module.
TEST(VerbPaths, ModulePathsThatNameNoReadableModuleAreToldApart) {
  const fs::path dir = scratch("module-paths");
  fs::create_directories(dir / "folder.gau");
  fs::copy_file(fs::path(MODULE_kel_drawing), dir / "in-use.gau");
  const auto before = snapshot(dir);
  // Held open with no sharing, as an editor or a running host may hold it.
  const HANDLE held = CreateFileW((dir / "in-use.gau").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);

  struct Problem {
    std::optional<std::string> module;
    std::string cause;
  };
  const Problem problems[] = {
      {under(dir, "none.gau"), "does not exist"},
      {under(dir, "no-folder/kel_drawing.gau"), "does not exist"},
      {under(dir, "folder.gau"),
       "is a folder, not a module: give its modules as FOLDER/*.gau (check also takes the FOLDER itself)"},
      {under(dir, "in-use.gau"), "cannot be read: another program has it open"},
      {file_refusing_reads(), "cannot be read: permission denied"},
  };
  const std::vector<std::vector<std::string>> verbs = {
      {"describe", "MODULE"},
      {"render", "MODULE", "-o", under(dir, "out.png")},
      {"click", "MODULE", "1", "1", "-o", under(dir, "out.png")},
      {"values", "MODULE", "1"},
      {"bitmaps", "MODULE", "-o", under(dir, "bitmaps")},
      {"check", "MODULE"},
  };
  for (const Problem& problem : problems) {
    if (!problem.module) {
      std::printf("[   NOTE   ] no file on this system refuses reads to us: '%s' not run\n", problem.cause.c_str());
      continue;
    }
    for (std::vector<std::string> arguments : verbs) {
      const std::string verb = with_module(arguments, *problem.module);
      const ProgramResult r = run_host(arguments);
      SCOPED_TRACE(verb + " " + *problem.module);
      if (verb != "check" || !problem.cause.starts_with("is a folder")) {
        EXPECT_EQ(r.exit_code, 1u);
      }
      if (verb == "check" && problem.cause.starts_with("is a folder")) {
        // check reads a folder as the modules in it: here none.
        EXPECT_EQ(r.exit_code, 2u);
        EXPECT_EQ(r.err, "gauge-host check: the folder '" + *problem.module +
                             "' holds no module (no .gau file; --recursive looks in its subfolders too) (see "
                             "gauge-host check --help)\n");
        EXPECT_EQ(r.out, "");
        continue;
      }
      if (verb == "check") {
        EXPECT_EQ(r.out, *problem.module + ": fault: module-refused: " + problem.cause + "\n");
        EXPECT_EQ(r.err, "");
      } else {
        EXPECT_EQ(r.err, "gauge-host: " + *problem.module + ": " + problem.cause + "\n");
        EXPECT_EQ(r.out, "");
      }
    }
  }
  CloseHandle(held);
  EXPECT_EQ(snapshot(dir), before) << "a verb wrote something";
}

// Every verb that writes checks where before it loads the module or prints:
// the broken module and the click's report never get that far.
TEST(VerbPaths, OutputProblemsHaveOneShapeAndComeFirst) {
  const fs::path dir = scratch("outputs");
  const fs::path modules = dir / "modules";
  fs::create_directories(modules);
  fs::copy_file(fs::path(MODULE_kel_drawing), modules / "kel_drawing.gau");
  // The temporary stream closes at the end of the statement, so the text is written and the file
  // is free before any run starts.
  std::ofstream(dir / "file.txt") << "not a folder";
  std::ofstream(dir / "locked.png") << "kept";
  ASSERT_TRUE(SetFileAttributesW((dir / "locked.png").c_str(), FILE_ATTRIBUTE_READONLY));
  const std::optional<std::string> refusing = folder_refusing_files();
  // Wine says only "access denied" there; the mount table tells why.
  const std::string system_file_system =
      "the folder " + refusing.value_or("") + " is on the system's sysfs file system, which holds no files";

  struct Problem {
    std::optional<std::string> path;
    std::string cause;
  };
  const Problem file_problems[] = {
      {under(dir, "no-folder/out.png"), "the folder " + under(dir, "no-folder") + " does not exist"},
      {under(dir, ""), "it is a folder"},
      {under(dir, "file.txt/out.png"), under(dir, "file.txt") + " is not a folder"},
      {under(dir, "locked.png"), "permission denied"},
      {refusing ? std::optional(*refusing + "/out.png") : std::nullopt, system_file_system},
  };
  // For these verbs the last part of the path may be missing, so "no-folder/out" fails because of
  // its parent, not because of "out". The refusing folder is tried both as the output folder
  // itself and as the parent of a new one.
  const Problem folder_problems[] = {
      {under(dir, "no-folder/out"), "the folder " + under(dir, "no-folder") + " does not exist"},
      {under(dir, "file.txt"), "it is a file, not a folder"},
      {refusing, system_file_system},
      {refusing ? std::optional(*refusing + "/out") : std::nullopt, system_file_system},
  };
  // The broken module shows the order: were it loaded first, the error would tell of its bitmap
  // and not of the output path. click gets the sound module, because a report made too early would
  // then show on standard output.
  const std::vector<std::vector<std::string>> file_writers = {
      {"render", MODULE_kel_drawing_broken, "-o", "OUT"},
      {"click", MODULE_kel_drawing, "30", "5", "-o", "OUT"},
  };
  const std::vector<std::vector<std::string>> folder_writers = {
      {"bitmaps", MODULE_kel_drawing_broken, "-o", "OUT"},
      {"preview", under(modules, ""), "-o", "OUT"},
  };
  const auto before = snapshot(dir);
  // Generic because the problem arrays differ in length, 5 and 4, and so in type.
  const auto run = [&](const auto& writers, const auto& problems) {
    for (const Problem& problem : problems) {
      if (!problem.path) {
        std::printf("[   NOTE   ] no folder on this system refuses files to us: '%s' not run\n",
                    problem.cause.c_str());
        continue;
      }
      for (std::vector<std::string> arguments : writers) {
        std::replace(arguments.begin(), arguments.end(), std::string("OUT"), *problem.path);
        const ProgramResult r = run_host(arguments);
        SCOPED_TRACE(arguments.front() + " -o " + *problem.path);
        EXPECT_EQ(r.exit_code, 1u);
        EXPECT_EQ(r.err, "gauge-host: " + *problem.path + ": cannot be written: " + problem.cause + "\n");
        EXPECT_EQ(r.out, "");
      }
    }
  };
  run(file_writers, file_problems);
  run(folder_writers, folder_problems);
  // Windows refuses to delete a read-only file, so the attribute is cleared before the scratch
  // folder is left behind.
  SetFileAttributesW((dir / "locked.png").c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(snapshot(dir), before) << "a verb wrote something";
}

TEST(VerbPaths, PreviewNamesEveryRefusedModuleAndKeepsTheGivenSeparators) {
  const fs::path dir = scratch("preview-refusals");
  fs::copy_file(fs::path(MODULE_kel_drawing), dir / "kel_drawing.gau");
  fs::copy_file(fs::path(MODULE_kel_drawing_broken), dir / "kel_drawing_broken.gau");
  std::ofstream(dir / "notes.gau") << "not a module";

  // Both rounds use the same folder and the same output, so the second one meets the pages and
  // pictures of the first. The counts must not change: nothing in "out" may be taken for a module.
  for (const char separator : {'/', '\\'}) {
    std::string folder = under(dir, "");
    std::replace(folder.begin(), folder.end(), '/', separator);
    const std::string out = folder + separator + "out";
    const ProgramResult r = run_host({"preview", folder, "-o", out});
    SCOPED_TRACE(folder);
    EXPECT_EQ(r.exit_code, 1u);
    const std::string broken = folder + separator + "kel_drawing_broken.gau";
    const std::string notes = folder + separator + "notes.gau";
    EXPECT_EQ(r.err, "gauge-host: " + broken + ": bitmap 0x1300 (4864): bitmap holds 84 bytes; header, palette and " +
                         "rows make 88\ngauge-host: " + notes + ": not a 32-bit Windows DLL: no MZ header\n");
    // The 3 includes the refused modules: one drawn, with its 24 pictures, and two refused. Those
    // two are enough for exit code 1 although the page is written.
    EXPECT_EQ(r.out, "preview: 3 module(s), 24 picture(s), 2 refused -> " + out + separator + "index.html\n");
    const std::string index = read(dir / "out" / "index.html");
    for (const std::string& path : {broken, notes, folder}) EXPECT_NE(index.find(path), std::string::npos) << path;
    const char other = separator == '/' ? '\\' : '/';
    // Looks for the file name behind the other separator. In the '/' round a
    // "\kel_drawing_broken.gau" in the page would mean that the host had joined the path in its
    // own way.
    EXPECT_EQ(index.find(std::string("kel_drawing_broken.gau").insert(0, 1, other)), std::string::npos);
  }
}

}  // namespace
