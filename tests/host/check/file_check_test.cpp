// The supervisor's check of a module's file reads the file once and lays
// its image out once, whatever it finds: every finding of the file comes
// from the same bytes, and a module costs one read.
#include <gtest/gtest.h>

#include <fstream>

#include "host/check/file_check.h"
#include "host/loading/image_layout.h"
#include "host/loading/module_file.h"
#include "tests/support/scratch.h"

namespace gauge_host {
namespace {

TEST(FileCheck, ReadsAndLaysOutAModuleOnce) {
  const auto ignore = [](const Finding&) {};
  // The system libraries' export tables are read once a run, at the first check.
  check_file(MODULE_kel_drawing, ignore);

  const std::filesystem::path dir = scratch("file-check-reads");
  const std::string not_a_library = (dir / "notes.gau").string();
  std::ofstream(not_a_library) << "not a library\n";
  const struct {
    std::string module;
    std::size_t reads, layouts;
  } cases[] = {
      {MODULE_kel_drawing, 1, 1},          // sound: its records and every bitmap checked
      {MODULE_kel_drawing_broken, 1, 1},   // a bitmap that does not decode
      {MODULE_kel_broken_name, 1, 1},      // a record fault
      {MODULE_kel_missing_function, 1, 1}, // refused by its imports before its records
      {MODULE_kel_tls_callback, 1, 1},
      {not_a_library, 1, 0},               // read, and refused before any layout
      {(dir / "missing.gau").string(), 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.module);
    const std::size_t reads = module_files_read(), layouts = images_laid_out();
    std::size_t findings = 0;
    check_file(c.module, [&](const Finding&) { ++findings; });
    EXPECT_EQ(module_files_read() - reads, c.reads);
    EXPECT_EQ(images_laid_out() - layouts, c.layouts);
    EXPECT_EQ(findings > 0, c.module != MODULE_kel_drawing);
  }
}

}  // namespace
}  // namespace gauge_host
