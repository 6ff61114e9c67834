// The six switch modules' resources as the Windows loader and version API
// see them: exactly bitmaps and one version block, integer ids, US English,
// the sizes of the panel's table, and each module's version strings.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/pe_file.h"
#include "tests/switches/switch_rows.h"

namespace {

constexpr WORD us_english = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
static_assert(us_english == 1033);

// Every resource of a module: type -> id -> languages. A named type or
// resource is recorded under id 0 with its name in `names`.
struct ResourceList {
  std::map<std::uintptr_t, std::map<std::uintptr_t, std::vector<WORD>>> entries;
  std::vector<std::string> names;
};

BOOL CALLBACK on_language(HMODULE, LPCSTR type, LPCSTR name, WORD language, LONG_PTR list) {
  reinterpret_cast<ResourceList*>(list)
      ->entries[reinterpret_cast<std::uintptr_t>(type)][reinterpret_cast<std::uintptr_t>(name)]
      .push_back(language);
  return TRUE;
}

BOOL CALLBACK on_name(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR list) {
  if (!IS_INTRESOURCE(name)) {
    reinterpret_cast<ResourceList*>(list)->names.push_back(name);
    return TRUE;
  }
  EnumResourceLanguagesA(module, type, name, on_language, list);
  return TRUE;
}

BOOL CALLBACK on_type(HMODULE module, LPSTR type, LONG_PTR list) {
  if (!IS_INTRESOURCE(type)) {
    reinterpret_cast<ResourceList*>(list)->names.push_back(type);
    return TRUE;
  }
  EnumResourceNamesA(module, type, on_name, list);
  return TRUE;
}

class Module {
 public:
  explicit Module(const char* path) : handle_(LoadLibraryA(path)) {}
  ~Module() {
    if (handle_) FreeLibrary(handle_);
  }
  HMODULE handle() const { return handle_; }

 private:
  HMODULE handle_;
};

// The code page of every resource data entry, read from the file's
// resource directory (the API does not report it).
std::vector<std::uint32_t> resource_code_pages(const PeFile& pe) {
  const std::uint32_t root = pe.directories.at(IMAGE_DIRECTORY_ENTRY_RESOURCE).first;
  std::vector<std::uint32_t> pages;
  auto walk = [&](auto&& self, std::uint32_t directory, int depth) -> void {
    const std::uint32_t counts = pe.u32_at_rva(root + directory + 12);
    const std::uint32_t entries = (counts & 0xFFFF) + (counts >> 16);
    for (std::uint32_t i = 0; i < entries; ++i) {
      const std::uint32_t target = pe.u32_at_rva(root + directory + 16 + 8 * i + 4);
      if (target & 0x80000000u) {
        self(self, target & 0x7FFFFFFFu, depth + 1);
      } else {
        pages.push_back(pe.u32_at_rva(root + target + 8));
      }
    }
  };
  walk(walk, 0, 0);
  return pages;
}

// One node of a version block: its key, its value bytes and its children.
struct VersionNode {
  std::wstring key;
  std::vector<std::uint8_t> value;
  std::vector<VersionNode> children;
};

std::size_t align4(std::size_t n) { return (n + 3) & ~std::size_t{3}; }

VersionNode read_version_node(const std::uint8_t* data, std::size_t size) {
  VersionNode node;
  const std::size_t length = std::min<std::size_t>(data[0] | data[1] << 8, size);
  const std::size_t value_length = data[2] | data[3] << 8;
  const bool text = (data[4] | data[5] << 8) == 1;
  std::size_t p = 6;
  while (p + 1 < length && (data[p] | data[p + 1] << 8) != 0) {
    node.key += static_cast<wchar_t>(data[p] | data[p + 1] << 8);
    p += 2;
  }
  p = align4(p + 2);
  const std::size_t value_bytes = text ? 2 * value_length : value_length;
  if (p + value_bytes <= length) node.value.assign(data + p, data + p + value_bytes);
  p = align4(p + value_bytes);
  while (p + 6 <= length) {
    const std::size_t child_length = data[p] | data[p + 1] << 8;
    if (child_length == 0) break;
    node.children.push_back(read_version_node(data + p, length - p));
    p = align4(p + child_length);
  }
  return node;
}

std::vector<std::wstring> keys(const VersionNode& node) {
  std::vector<std::wstring> out;
  for (const VersionNode& child : node.children) out.push_back(child.key);
  return out;
}

class SwitchResources : public ::testing::TestWithParam<SwitchRow> {};

TEST_P(SwitchResources, HoldExactlyThreeBitmapsAndOneVersionBlockInUsEnglish) {
  const SwitchRow& row = GetParam();
  Module module(row.path);
  ASSERT_NE(module.handle(), nullptr) << row.path;
  ResourceList list;
  EnumResourceTypesA(module.handle(), on_type, reinterpret_cast<LONG_PTR>(&list));

  EXPECT_TRUE(list.names.empty()) << "named type or resource: " << list.names.front();
  const std::map<std::uintptr_t, std::map<std::uintptr_t, std::vector<WORD>>> expected = {
      {2, {{row.plate_bitmap, {us_english}},
           {row.lever_bitmap, {us_english}},
           {row.lever_bitmap + 1, {us_english}}}},
      {16, {{1, {us_english}}}},
  };
  EXPECT_EQ(list.entries, expected);

  const PeFile pe = PeFile::read(row.path);
  for (std::uint32_t page : resource_code_pages(pe)) EXPECT_EQ(page, 0u);
}

TEST_P(SwitchResources, BitmapsHaveTheSizesOfThePanelTable) {
  const SwitchRow& row = GetParam();
  Module module(row.path);
  ASSERT_NE(module.handle(), nullptr) << row.path;
  const struct {
    std::uint32_t id;
    DWORD bytes;
  } bitmaps[] = {
      {row.plate_bitmap, static_cast<DWORD>(40 + 4 * row.plate_colours + 100 * 140)},
      {row.lever_bitmap, 42040},
      {row.lever_bitmap + 1, 42040},
  };
  for (const auto& bitmap : bitmaps) {
    HRSRC found = FindResourceExA(module.handle(), MAKEINTRESOURCEA(2),
                                  MAKEINTRESOURCEA(bitmap.id), us_english);
    ASSERT_NE(found, nullptr) << "bitmap " << bitmap.id;
    EXPECT_EQ(SizeofResource(module.handle(), found), bitmap.bytes) << "bitmap " << bitmap.id;
    const auto* header = static_cast<const std::uint8_t*>(LockResource(LoadResource(module.handle(), found)));
    ASSERT_NE(header, nullptr);
    // The data starts with the 40-byte information header, not a file header.
    EXPECT_EQ(header[0] | header[1] << 8, 40) << "bitmap " << bitmap.id;
  }
}

TEST_P(SwitchResources, VersionBlockNamesTheModule) {
  const SwitchRow& row = GetParam();
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(row.path, &ignored);
  ASSERT_GT(size, 0u) << row.path;
  std::vector<std::uint8_t> block(size);
  ASSERT_TRUE(GetFileVersionInfoA(row.path, 0, size, block.data()));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
  ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0u);
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0u);
  EXPECT_EQ(fixed->dwFileFlagsMask, 0x3Fu);
  EXPECT_EQ(fixed->dwFileFlags, 0u);
  EXPECT_EQ(fixed->dwFileOS, 0x10004u);
  EXPECT_EQ(fixed->dwFileType, 1u);
  EXPECT_EQ(fixed->dwFileSubtype, 0u);
  EXPECT_EQ(fixed->dwFileDateMS, 0u);
  EXPECT_EQ(fixed->dwFileDateLS, 0u);

  const std::map<std::string, std::string> strings = {
      {"FileVersion", "1.0"},
      {"ProductVersion", "1.0"},
      {"ProductName", row.product_name},
      {"FileDescription", row.product_name},
  };
  for (const auto& [key, value] : strings) {
    char* text = nullptr;
    const std::string query = "\\StringFileInfo\\040904b0\\" + key;
    ASSERT_TRUE(VerQueryValueA(block.data(), query.c_str(), reinterpret_cast<void**>(&text), &length))
        << key;
    EXPECT_EQ(std::string(text), value) << key;
  }

  DWORD* translation = nullptr;
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation",
                             reinterpret_cast<void**>(&translation), &length));
  ASSERT_EQ(length, 4u);
  EXPECT_EQ(LOWORD(*translation), 0x0409);
  EXPECT_EQ(HIWORD(*translation), 1200);

  // Nothing else in the block: one string table of four strings, one pair.
  Module module(row.path);
  HRSRC found = FindResourceExA(module.handle(), MAKEINTRESOURCEA(16), MAKEINTRESOURCEA(1), us_english);
  ASSERT_NE(found, nullptr);
  const auto* data = static_cast<const std::uint8_t*>(LockResource(LoadResource(module.handle(), found)));
  const VersionNode root = read_version_node(data, SizeofResource(module.handle(), found));
  EXPECT_EQ(root.key, L"VS_VERSION_INFO");
  ASSERT_EQ(keys(root), (std::vector<std::wstring>{L"StringFileInfo", L"VarFileInfo"}));
  ASSERT_EQ(keys(root.children[0]), std::vector<std::wstring>{L"040904b0"});
  EXPECT_EQ(keys(root.children[0].children[0]),
            (std::vector<std::wstring>{L"FileVersion", L"ProductVersion", L"ProductName",
                                       L"FileDescription"}));
  EXPECT_EQ(keys(root.children[1]), std::vector<std::wstring>{L"Translation"});
}

INSTANTIATE_TEST_SUITE_P(AllSwitches, SwitchResources, ::testing::ValuesIn(switch_rows()),
                         SwitchRowName());

}  // namespace
