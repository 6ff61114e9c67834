// gauge-host.exe run from a test as a panel builder runs it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/scratch.h"

// Where the build put gauge-host.exe, a Windows path.
const std::string& gauge_host_path();

// Runs gauge-host with `arguments` (UTF-8), collecting exactly what it printed.
ProgramResult run_host(const std::vector<std::string>& arguments, const RunOptions& options = {});

// The same with carriage returns taken out of what it printed, for suites
// that compare lines (the line ends themselves are VerbPaths' to check), and
// stopped after two minutes: far past any time limit a test gives the host,
// so only a host that hangs itself reaches it.
ProgramResult run_host_lines(const std::vector<std::string>& arguments);

// Paths as the test hands them to gauge-host and reads them back: UTF-8.
std::string text_of(const std::filesystem::path& path);
std::filesystem::path path_of(const std::string& text);

// Every file under `root` with its bytes: to see that a run wrote nothing.
std::vector<std::pair<std::string, std::string>> snapshot(const std::filesystem::path& root);

// The lines of a program's output, without their line ends; and those of
// them about `module` (that begin "MODULE: ").
std::vector<std::string> lines(const std::string& text);
std::vector<std::string> lines_of(const std::string& text, const std::string& module);

// Lines as two runs must agree on them: an address in a module as its offset
// within the 64 KiB unit the loader maps modules on, since the same module may
// be mapped at another base in each process (Wine 10 does so).
std::vector<std::string> wherever_mapped(std::vector<std::string> lines);

// The standard error of check or describe split into its closing tally
// (its last line, the time taken written "T s" so that two runs compare,
// without its line end) and what came before; `tally` is empty when the
// last line is no tally.
struct Tallied {
  std::string before;
  std::string tally;
};
Tallied split_tally(const std::string& err);

// One row of the finding ids `check --help` lists: the id, its level (fault
// or note) and its meaning, continuation lines joined by a space.
struct FindingIdRow {
  std::string id;
  std::string level;
  std::string meaning;
};

// The rows of the "Finding ids:" section of `check --help`'s text, in order.
std::vector<FindingIdRow> finding_id_rows(const std::string& help);
