// The six switch modules' resources as the Windows loader and version API
// see them: exactly bitmaps and one version block, integer ids, US English,
// the sizes of the panel's table, and each module's version strings.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "tests/support/module_resources.h"
#include "tests/support/pe_file.h"
#include "tests/switches/switch_rows.h"

namespace {

class SwitchResources : public ::testing::TestWithParam<SwitchRow> {};

TEST_P(SwitchResources, HoldExactlyThreeBitmapsAndOneVersionBlockInUsEnglish) {
  const SwitchRow& row = GetParam();
  const LibraryHandle module(row.path);
  ASSERT_NE(module.get(), nullptr) << row.path;
  const ResourceList list = list_resources(module.get());

  EXPECT_TRUE(list.names.empty()) << "named type or resource: " << list.names.front();
  const std::map<std::uintptr_t, std::map<std::uintptr_t, std::vector<WORD>>> expected = {
      {2, {{row.plate_bitmap, {us_english}},
           {row.lever_bitmap, {us_english}},
           {row.lever_bitmap + 1, {us_english}}}},
      {16, {{1, {us_english}}}},
  };
  EXPECT_EQ(list.entries, expected);

  for (std::uint32_t page : resource_code_pages(PeFile::read(row.path))) EXPECT_EQ(page, 0u);
}

TEST_P(SwitchResources, BitmapsHaveTheSizesOfThePanelTable) {
  const SwitchRow& row = GetParam();
  const LibraryHandle module(row.path);
  ASSERT_NE(module.get(), nullptr) << row.path;
  const struct {
    std::uint32_t id;
    std::size_t bytes;
  } bitmaps[] = {
      {row.plate_bitmap, static_cast<std::size_t>(40 + 4 * row.plate_colours + 100 * 140)},
      {row.lever_bitmap, 42040},
      {row.lever_bitmap + 1, 42040},
  };
  for (const auto& bitmap : bitmaps) {
    const std::vector<std::uint8_t> bytes =
        resource_bytes(module.get(), 2, static_cast<WORD>(bitmap.id));
    ASSERT_EQ(bytes.size(), bitmap.bytes) << "bitmap " << bitmap.id;
    // The data starts with the 40-byte information header, not a file header.
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 40) << "bitmap " << bitmap.id;
  }
}

TEST_P(SwitchResources, VersionBlockNamesTheModule) {
  expect_version_block(GetParam().path, GetParam().product_name);
}

INSTANTIATE_TEST_SUITE_P(AllSwitches, SwitchResources, ::testing::ValuesIn(switch_rows()),
                         SwitchRowName());

}  // namespace
