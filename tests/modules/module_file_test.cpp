// What the built module files claim, read from disk: exports, imports,
// image flags and the records as stored; for the test fixtures and for every
// module the build ships.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "runtime/module_interface.h"
#include "tests/support/shipped_modules.h"
#include "tests/support/pe_file.h"

namespace {

struct Fixture {
  std::string path;
  std::string library_name;
  bool has_resources;  // shipped modules carry their bitmaps; the fixtures none
};

// Built once, on the first call, and shared by the tests below. The two fixtures come first, so
// those loops have files to check however many modules ship.
const std::vector<Fixture>& modules_under_test() {
  static const std::vector<Fixture> all = [] {
    std::vector<Fixture> list = {{MODULE_kel_fixture, "kel_fixture.gau", false},
                                 {MODULE_kel_fixture_variant, "kel_fixture_variant.gau", false}};
    for (const ShippedModule& m : shipped_modules()) list.push_back({m.path, m.name + ".gau", true});
    return list;
  }();
  return all;
}

// The module's name, its gauge's name and its file's name are one word.
TEST(ModuleFile, EveryShippedModuleIsNamedAfterItsGauge) {
  REQUIRE_SHIPPED_MODULES();
  for (const ShippedModule& m : shipped_modules()) {
    SCOPED_TRACE(m.path);
    EXPECT_TRUE(m.path.ends_with("/" + m.name + ".gau")) << "file name";
    const PeFile pe = PeFile::read(m.path);
    // The file is read from disk, so no relocation has been applied and stored pointers still
    // count from the preferred image base. Subtracting that base gives an RVA: with a base of
    // 0x10000000, a stored 0x10003020 becomes 0x3020. The path runs from Linkage, through the
    // header address at 0x18, to the name address at header + 4.
    const std::uint32_t linkage = pe.find_export("Linkage")->rva;
    const std::uint32_t header = pe.u32_at_rva(linkage + 0x18) - pe.image_base;
    const std::uint32_t name = pe.u32_at_rva(header + 4) - pe.image_base;
    // An RVA is a place in the mapped image, so it must become a file offset before it can index
    // the raw bytes. The limit of 64 ends the scan if the terminator is absent.
    const char* text = reinterpret_cast<const char*>(&pe.bytes[pe.file_offset(name)]);
    EXPECT_EQ(std::string(text, strnlen(text, 64)), m.name) << "gauge name";
  }
}

constexpr std::uint16_t dynamic_base = 0x40, nx_compat = 0x100, no_seh = 0x400;
constexpr std::uint32_t scn_execute = 0x20000000, scn_write = 0x80000000, scn_shared = 0x10000000;

TEST(ModuleFile, ExportsExactlyLinkageAndImportTableByName) {
  for (const Fixture& f : modules_under_test()) {
    SCOPED_TRACE(f.path);
    const PeFile pe = PeFile::read(f.path);
    EXPECT_EQ(pe.export_library_name, f.library_name);
    EXPECT_EQ(pe.export_ordinal_base, 1u);
    // Fatal on a mismatch, because the checks below index both entries.
    ASSERT_EQ(pe.exports.size(), 2u);
    EXPECT_EQ(pe.exports[0].name, "Linkage");
    EXPECT_EQ(pe.exports[0].ordinal, 1u);
    EXPECT_EQ(pe.exports[1].name, "ImportTable");
    EXPECT_EQ(pe.exports[1].ordinal, 2u);
  }
}

TEST(ModuleFile, ImportsOnlyTheFourLibraryFunctions) {
  for (const Fixture& f : modules_under_test()) {
    SCOPED_TRACE(f.path);
    const PeFile pe = PeFile::read(f.path);
    ASSERT_EQ(pe.imports.size(), 1u);
    ASSERT_EQ(pe.imports.begin()->first, "KERNEL32.dll");
    const auto& names = pe.imports.begin()->second;
    // The set makes the comparison independent of import order but hides repeats; the count below
    // catches them, as five names with one repeated would still form this set of four.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
              (std::set<std::string>{"FreeLibrary", "GetModuleHandleA", "GetProcAddress", "LoadLibraryA"}));
    EXPECT_EQ(names.size(), 4u);
  }
}

TEST(ModuleFile, IsARelocatableNoExecuteDllWithoutHandlersOrTimeStamps) {
  for (const Fixture& f : modules_under_test()) {
    SCOPED_TRACE(f.path);
    const PeFile pe = PeFile::read(f.path);
    // 32-bit x86, which is why the stored addresses are read as single dwords.
    EXPECT_EQ(pe.machine, 0x14C);
    EXPECT_TRUE(pe.characteristics & 0x2000) << "not marked as a DLL";
    // Compared with the full mask, since a plain non-zero test would pass with just one of the
    // three bits set.
    EXPECT_EQ(pe.dll_characteristics & (dynamic_base | nx_compat | no_seh),
              dynamic_base | nx_compat | no_seh);
    // The data directories have fixed positions: 2 is resources, 3 exceptions and 5 base
    // relocations. Each one's second value is its size, so zero means absent.
    ASSERT_GT(pe.directories.size(), 5u);
    EXPECT_NE(pe.directories[5].second, 0u) << "no base relocations";
    EXPECT_EQ(pe.directories[3].second, 0u) << "exception directory present";
    EXPECT_EQ(pe.directories[2].second != 0, f.has_resources) << "resource directory";
    EXPECT_EQ(pe.time_stamp, 0u);
    EXPECT_EQ(pe.export_time_stamp, 0u);
    for (const PeSection& s : pe.sections) {
      SCOPED_TRACE(s.name);
      EXPECT_FALSE((s.characteristics & scn_execute) && (s.characteristics & scn_write));
      EXPECT_FALSE(s.characteristics & scn_shared);
    }
  }
}

// Takes an address as stored in the file and tells whether it falls in an executable section, end
// excluded. The subtraction is unsigned: with a base of 0x10000000, a null address wraps to
// 0xF0000000, beyond the sections of an ordinary image, and so fails.
bool in_code(const PeFile& pe, std::uint32_t va) {
  const std::uint32_t rva = va - pe.image_base;
  for (const PeSection& s : pe.sections) {
    if ((s.characteristics & scn_execute) && rva >= s.rva && rva < s.rva + s.virtual_size) return true;
  }
  return false;
}

TEST(ModuleFile, StoredRecordsHoldTheirFixedValues) {
  for (const Fixture& f : modules_under_test()) {
    SCOPED_TRACE(f.path);
    const PeFile pe = PeFile::read(f.path);
    const std::uint32_t import = pe.find_export("ImportTable")->rva;
    // Four dwords as they lie on disk: the table id first, then three zeros.
    for (std::uint32_t i = 0; i < 4; ++i) {
      EXPECT_EQ(pe.u32_at_rva(import + 4 * i), i == 0 ? panel_service_table_id : 0u) << "ImportTable dword " << i;
    }
    const std::uint32_t linkage = pe.find_export("Linkage")->rva;
    EXPECT_EQ(pe.u32_at_rva(linkage + 0x00), module_id);
    EXPECT_TRUE(in_code(pe, pe.u32_at_rva(linkage + 0x04))) << "init entry";
    EXPECT_TRUE(in_code(pe, pe.u32_at_rva(linkage + 0x08))) << "deinit entry";
    EXPECT_EQ(pe.u32_at_rva(linkage + 0x0C), 0u);
    EXPECT_EQ(pe.u32_at_rva(linkage + 0x10), 0u);
    EXPECT_EQ(pe.u32_at_rva(linkage + 0x14), interface_version);
    const std::uint32_t header = pe.u32_at_rva(linkage + 0x18) - pe.image_base;
    EXPECT_EQ(pe.u32_at_rva(linkage + 0x1C), 0u);
    EXPECT_EQ(pe.u32_at_rva(header), gauge_header_version);
    EXPECT_EQ(pe.u32_at_rva(header + 0x2C), gauge_width_mm);
  }
}

}  // namespace
