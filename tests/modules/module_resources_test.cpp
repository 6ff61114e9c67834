// Every shipped module's resources as the Windows loader and version API see
// them, against the panel's table: exactly its bitmaps and one version
// block, integer ids, US English, code page 0; every bitmap a header-less
// picture of its table size, depth and palette; every bitmap named by an
// element and every element's bitmap held; and the version block naming the
// module.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "host/base/hex_text.h"
#include "host/loading/loaded_gauge.h"
#include "tests/modules/resource_table.h"
#include "tests/support/module_resources.h"
#include "tests/support/pe_file.h"
#include "tests/support/shipped_modules.h"

namespace {

using gauge_host::hex;

TEST(ModuleResources, TheTableHoldsEveryShippedModule) {
  std::set<std::string> shipped, tabled;
  for (const ShippedModule& m : shipped_modules()) shipped.insert(m.name);
  for (const ModuleResources& row : resource_table()) tabled.insert(row.module);
  EXPECT_EQ(shipped, tabled);
}

class EveryModule : public EveryShippedModule<ModuleResources> {};

TEST_P(EveryModule, HoldsExactlyItsBitmapsAndOneVersionBlockInUsEnglish) {
  const LibraryHandle module(path);
  ASSERT_NE(module.get(), nullptr) << path;
  const ResourceList list = list_resources(module.get());
  EXPECT_TRUE(list.names.empty()) << "named type or resource: " << list.names.front();
  decltype(list.entries) expected;
  for (const BitmapRow& bitmap : GetParam().bitmaps) expected[bitmap_resource_type][bitmap.id] = {us_english};
  expected[version_resource_type][version_resource_id] = {us_english};
  EXPECT_EQ(list.entries, expected);
  for (std::uint32_t page : resource_code_pages(PeFile::read(path))) EXPECT_EQ(page, 0u);
}

TEST_P(EveryModule, BitmapsAreHeaderlessPicturesOfTheirTableSizes) {
  const LibraryHandle module(path);
  ASSERT_NE(module.get(), nullptr) << path;
  for (const BitmapRow& row : GetParam().bitmaps) {
    SCOPED_TRACE("bitmap " + hex(row.id) + ", " + row.role);
    const std::vector<std::uint8_t> bytes =
        resource_bytes(module.get(), bitmap_resource_type, static_cast<WORD>(row.id));
    ASSERT_EQ(bytes.size(), row.bytes);
    const std::size_t stride = (static_cast<std::size_t>(row.width) * row.bits / 8 + 3) / 4 * 4;
    EXPECT_EQ(bytes.size(), 40 + 4 * static_cast<std::size_t>(row.palette_entries) + stride * row.height);
    // The 40-byte information header, no file header before it.
    EXPECT_EQ(get32(bytes, 0), 40u);
    EXPECT_EQ(static_cast<int>(get32(bytes, 4)), row.width);
    EXPECT_EQ(static_cast<int>(get32(bytes, 8)), row.height);  // positive: bottom row first
    EXPECT_EQ(bytes[12] | bytes[13] << 8, 1);                // planes
    EXPECT_EQ(bytes[14] | bytes[15] << 8, row.bits);
    EXPECT_EQ(get32(bytes, 16), 0u);  // no compression
    EXPECT_EQ(get32(bytes, 20), stride * row.height);
    EXPECT_EQ(static_cast<int>(get32(bytes, 32)), row.palette_entries);
    EXPECT_EQ(get32(bytes, 36), 0u);  // colours important

    dib::Dib picture;
    std::string error;
    ASSERT_TRUE(dib::decode_dib(bytes.data(), bytes.size(), picture, error)) << error;
    EXPECT_EQ(static_cast<int>(picture.palette.size()), row.palette_entries);
    for (const std::string& problem :
         dib::check_picture(picture, {row.width, row.height, row.bits, row.palette_entries, row.black, {}}))
      ADD_FAILURE() << problem;
  }
}

TEST_P(EveryModule, ElementsNameExactlyTheBitmapsItHolds) {
  const gauge_host::LoadedGauge gauge(path);
  std::set<std::uint32_t> named;
  for (const gauge_host::ElementModel* e : gauge_host::drawing_order(gauge.model())) {
    const std::uint32_t pictures = e->kind == gauge_host::ElementKind::icon ? e->picture_count : 1;
    for (std::uint32_t i = 0; i < pictures; ++i) named.insert(e->bitmap_id + i);
  }
  std::set<std::uint32_t> held;
  for (const BitmapRow& row : GetParam().bitmaps) held.insert(row.id);
  EXPECT_EQ(named, held);
}

TEST_P(EveryModule, VersionBlockNamesTheModule) { expect_version_block(path, GetParam().product_name); }

INSTANTIATE_TEST_SUITE_P(Table, EveryModule, ::testing::ValuesIn(resource_table()), RowName<&ModuleResources::module>());

}  // namespace
