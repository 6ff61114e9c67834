// What starting a worker costs that the program itself decides: every
// worker is gauge-host.exe started again, and Wine loads each library the
// program imports, with those it imports and their start-up work, into
// every worker before its first instruction. The libraries only the
// supervisor calls (ADVAPI32 for tokens and security descriptors, bcrypt for
// the outputs' digests) are found when first called instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "tests/support/pe_file.h"
#include "tests/support/verb_runner.h"

namespace {

TEST(WorkerStart, TheProgramImportsOnlyWhatEveryWorkerLoadsAnyway) {
  const PeFile program = PeFile::read(gauge_host_path());
  std::set<std::string> imported;
  for (const auto& [library, functions] : program.imports) {
    std::string name = library;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    imported.insert(name);
  }
  EXPECT_EQ(imported, (std::set<std::string>{"kernel32.dll", "msvcrt.dll", "ntdll.dll"}));
}

}  // namespace
