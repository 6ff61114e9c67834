// What check holds a module's image to before it runs any of its code, as
// Windows would: imports resolved by the system libraries' own export
// tables, and no TLS callbacks. Fixtures that Wine would load all the same,
// the shipped modules, and copies of a sound module damaged where the
// import directory points.
#include <gtest/gtest.h>

#include "host/loading/file_gauge.h"
#include "host/check/gauge_check.h"
#include "host/check/image_check.h"
#include "tests/support/pe_file.h"
#include "tests/support/scratch.h"
#include "tests/support/shipped_modules.h"

namespace gauge_host {
namespace {

std::vector<std::string> lines_of(const std::vector<Finding>& findings) {
  std::vector<std::string> lines;
  for (const Finding& f : findings)
    lines.push_back(std::string(f.level() == Level::fault ? "fault: " : "note: ") + std::string(kind_of(f.id).name) +
                    ": " + f.text);
  return lines;
}

// Each fixture is the sound drawing fixture plus the one fault, and the line
// check gives it.
const struct {
  const char* module;
  std::string line;
} image_refusals[] = {
    {MODULE_kel_missing_function,
     "fault: import-unresolved: imports KERNEL32.dll!GaugeFixtureImport, which KERNEL32.dll does not export: the "
     "module would not load"},
    {MODULE_kel_unknown_library,
     "fault: import-unresolved: imports from GaugeExtras.dll, which is not a library of the system: the module "
     "would not load"},
    {MODULE_kel_tls_callback, "fault: tls-callback: the TLS directory names 1 callback(s), first at 0x"},
};

TEST(ImageCheck, RefusesWhatWindowsWouldNotLoadOrWouldRunBeforeTheEntryRoutine) {
  SystemLibraries system;
  for (const auto& c : image_refusals) {
    std::vector<Finding> findings;
    EXPECT_FALSE(check_image_requests(FileGauge(c.module).image(), system, [&](const Finding& f) { findings.push_back(f); }));
    const auto lines = lines_of(findings);
    ASSERT_EQ(lines.size(), 1u) << c.module;
    EXPECT_TRUE(lines[0].starts_with(c.line)) << lines[0];
  }
}

// The whole check stops at such a fault: the module is not loaded, so the
// TLS fixture's callback, which would crash, never runs.
TEST(ImageCheck, TheCheckDoesNotLoadAModuleItsImageRefuses) {
  for (const auto& c : image_refusals) {
    const auto findings = check_module(c.module);
    ASSERT_EQ(findings.size(), 1u) << c.module;
    EXPECT_TRUE(findings[0].id == FindingId::import_unresolved || findings[0].id == FindingId::tls_callback)
        << c.module;
  }
  EXPECT_TRUE(check_module(MODULE_kel_drawing).empty());
}

TEST(ImageCheck, PassesEveryShippedModule) {
  REQUIRE_SHIPPED_MODULES();
  SystemLibraries system;
  for (const ShippedModule& m : shipped_modules()) {
    std::vector<Finding> findings;
    EXPECT_TRUE(check_image_requests(FileGauge(m.path).image(), system, [&](const Finding& f) { findings.push_back(f); })) << m.path;
    EXPECT_EQ(lines_of(findings), std::vector<std::string>{}) << m.path;
  }
}

// Copies of the sound fixture whose import tables lead out of the image, or
// name a function by an ordinal KERNEL32 does not have: refused, never
// followed (and never loaded).
TEST(ImageCheck, NamesWhatIsWrongWithADamagedImportDirectory) {
  const PeFile sound = PeFile::read(MODULE_kel_drawing);
  const std::uint32_t descriptor = sound.directories.at(1).first;
  const std::uint32_t lookup = sound.u32_at_rva(descriptor);
  const struct {
    const char* name;
    std::uint32_t rva;
    std::uint32_t value;
    std::string text;
  } cases[] = {
      {"kel_import_name_outside", descriptor + 12, 0x7FFFFFF0,
       "the import directory cannot be read: imported library name at 0x"},
      {"kel_import_lookup_outside", descriptor, 0x7FFFFFF0,
       "the import directory cannot be read: import lookup table at 0x"},
      {"kel_import_bad_ordinal", lookup, 0x8000FFFF,
       "imports KERNEL32.dll!#65535, which KERNEL32.dll does not export: the module would not load"},
  };
  SystemLibraries system;
  for (const auto& c : cases) {
    PeFile damaged = sound;
    damaged.put_u32_at_rva(c.rva, c.value);
    const std::string path = write_module(c.name, damaged.bytes);
    std::vector<Finding> findings;
    EXPECT_FALSE(check_image_requests(FileGauge(path).image(), system, [&](const Finding& f) { findings.push_back(f); })) << c.name;
    ASSERT_EQ(findings.size(), 1u) << c.name;
    EXPECT_EQ(findings[0].id, FindingId::import_unresolved) << c.name;
    EXPECT_TRUE(findings[0].text.starts_with(c.text)) << c.name << ": " << findings[0].text;
  }
}

}  // namespace
}  // namespace gauge_host
