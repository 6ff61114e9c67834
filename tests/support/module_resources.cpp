/*
 * Lists and copies a module's resources through the Windows resource calls, and checks its version
 * block in two passes. Enumeration goes from types to names to languages, each callback starting
 * the next level and handing on the same ResourceList pointer as its LONG_PTR. The version check
 * first queries the values, then walks the raw resource as a tree of nodes, because queries by
 * name cannot show that extra entries are absent.
 */
#include "tests/support/module_resources.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Type and name are both numbers here, since on_type and on_name do not pass string ones on. They
// can therefore serve as map keys, and a resource in two languages gets two entries in one vector.
BOOL CALLBACK on_language(HMODULE, LPCSTR type, LPCSTR name, WORD language, LONG_PTR list) {
  reinterpret_cast<ResourceList*>(list)
      ->entries[reinterpret_cast<std::uintptr_t>(type)][reinterpret_cast<std::uintptr_t>(name)]
      .push_back(language);
  return TRUE;
}

BOOL CALLBACK on_name(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR list) {
  if (!IS_INTRESOURCE(name)) {
    // Copies the string into the list, as the pointer belongs to the enumeration. Returning TRUE
    // keeps the enumeration going.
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

// One node of a version block: its key, its value bytes and its children.
struct VersionNode {
  std::wstring key;
  std::vector<std::uint8_t> value;
  std::vector<VersionNode> children;
};

// Rounds up to a multiple of 4: 30 becomes 32, and 32 stays 32.
std::size_t align4(std::size_t n) { return (n + 3) & ~std::size_t{3}; }

// Little-endian and without a bounds check: the caller must know that two bytes are there.
std::size_t u16_at(const std::uint8_t* data) { return data[0] | data[1] << 8; }

// `size` is what remains of the enclosing node, so a child that claims more is cut to it. Offsets
// count from this node's start; the padding still comes out right because children begin at
// multiples of 4.
VersionNode read_version_node(const std::uint8_t* data, std::size_t size) {
  VersionNode node;
  if (size < 6) return node;
  const std::size_t length = std::min(u16_at(data), size);
  const std::size_t value_length = u16_at(data + 2);
  const bool text = u16_at(data + 4) == 1;
  std::size_t p = 6;
  while (p + 1 < length && u16_at(data + p) != 0) {
    node.key += static_cast<wchar_t>(u16_at(data + p));
    p += 2;
  }
  // Skips the key's terminating null and the padding. For "Translation", 11 characters end at 6 +
  // 22 = 28, the null at 30, and the value starts at 32.
  p = align4(p + 2);
  // Text values give their length in 16-bit characters, binary ones in bytes.
  const std::size_t value_bytes = text ? 2 * value_length : value_length;
  if (p + value_bytes <= length) node.value.assign(data + p, data + p + value_bytes);
  p = align4(p + value_bytes);
  while (p + 6 <= length) {
    const std::size_t child_length = u16_at(data + p);
    // A zero length would leave p where it is and the loop would never end.
    if (child_length == 0) break;
    node.children.push_back(read_version_node(data + p, length - p));
    p = align4(p + child_length);
  }
  return node;
}

// Keeps the block's order, so comparing with a list checks order and number as well as names.
std::vector<std::wstring> child_keys(const VersionNode& node) {
  std::vector<std::wstring> out;
  for (const VersionNode& child : node.children) out.push_back(child.key);
  return out;
}

}  // namespace

ResourceList list_resources(HMODULE module) {
  ResourceList list;
  EnumResourceTypesA(module, on_type, reinterpret_cast<LONG_PTR>(&list));
  return list;
}

std::vector<std::uint32_t> resource_code_pages(const PeFile& pe) {
  std::vector<std::uint32_t> pages;
  for (const PeResource& resource : pe.resources()) pages.push_back(resource.code_page);
  return pages;
}

std::vector<std::uint8_t> resource_bytes(HMODULE module, WORD type, WORD id) {
  HRSRC found = FindResourceExA(module, MAKEINTRESOURCEA(type), MAKEINTRESOURCEA(id), us_english);
  if (!found) return {};
  const auto* data = static_cast<const std::uint8_t*>(LockResource(LoadResource(module, found)));
  if (!data) return {};
  // Copies the bytes out of the mapped module, so the result stays valid after the module is
  // freed.
  return {data, data + SizeofResource(module, found)};
}

void expect_version_block(const std::string& path, const std::string& product_name) {
  SCOPED_TRACE(path);
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
  ASSERT_GT(size, 0u);
  std::vector<std::uint8_t> block(size);
  ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, block.data()));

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

  const std::pair<const char*, std::string> strings[] = {
      {"FileVersion", "1.0"},
      {"ProductVersion", "1.0"},
      {"ProductName", product_name},
      {"FileDescription", product_name},
  };
  for (const auto& [key, value] : strings) {
    char* text = nullptr;
    // The table's name is the language 0409 and the code page 04b0 in hex, 1200 in decimal: the
    // same pair that the translation entry must hold below.
    const std::string query = std::string("\\StringFileInfo\\040904b0\\") + key;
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
  const LibraryHandle module(path);
  ASSERT_NE(module.get(), nullptr);
  const std::vector<std::uint8_t> bytes = resource_bytes(module.get(), 16, 1);
  ASSERT_FALSE(bytes.empty());
  const VersionNode root = read_version_node(bytes.data(), bytes.size());
  EXPECT_EQ(root.key, L"VS_VERSION_INFO");
  // Fatal on a mismatch, because the next lines index into these children.
  ASSERT_EQ(child_keys(root), (std::vector<std::wstring>{L"StringFileInfo", L"VarFileInfo"}));
  ASSERT_EQ(child_keys(root.children[0]), std::vector<std::wstring>{L"040904b0"});
  EXPECT_EQ(child_keys(root.children[0].children[0]),
            (std::vector<std::wstring>{L"FileVersion", L"ProductVersion", L"ProductName",
                                       L"FileDescription"}));
  EXPECT_EQ(child_keys(root.children[1]), std::vector<std::wstring>{L"Translation"});
}

dib::Dib decoded_bitmap(const std::vector<std::uint8_t>& bytes) {
  dib::Dib picture;
  std::string error;
  // A fatal assertion cannot be used in a function that returns a value, so a failure is recorded
  // and the picture is still returned.
  EXPECT_TRUE(dib::decode_dib(bytes.data(), bytes.size(), picture, error)) << error;
  return picture;
}
