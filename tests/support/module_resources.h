// A module's resources as the Windows loader and version API see them: what
// types, ids and languages it holds, each entry's code page from the file,
// and the version block, checked against the panel's one layout.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/dib.h"
#include "runtime/module_interface.h"
#include "tests/support/pe_file.h"

inline constexpr WORD us_english = resource_language;

// The module mapped as a library for as long as this lives.
class LibraryHandle {
 public:
  explicit LibraryHandle(const std::string& path) : handle_(LoadLibraryA(path.c_str())) {}
  ~LibraryHandle() {
    if (handle_) FreeLibrary(handle_);
  }
  LibraryHandle(const LibraryHandle&) = delete;
  LibraryHandle& operator=(const LibraryHandle&) = delete;
  HMODULE get() const { return handle_; }

 private:
  HMODULE handle_;
};

// Every resource: type -> id -> languages. Types and resources that have a
// name instead of an id are listed in `names` and nowhere else.
struct ResourceList {
  std::map<std::uintptr_t, std::map<std::uintptr_t, std::vector<WORD>>> entries;
  std::vector<std::string> names;
};
ResourceList list_resources(HMODULE module);

// The code page of every resource data entry, read from the file's
// resource directory (the API does not report it).
std::vector<std::uint32_t> resource_code_pages(const PeFile& pe);

// The bytes of one resource in US English; empty when there is none.
std::vector<std::uint8_t> resource_bytes(HMODULE module, WORD type, WORD id);

// The version block must read file and product version 1.0.0.0 with the
// panel's fixed fields, one US English Unicode string table holding exactly
// "FileVersion" and "ProductVersion" "1.0", "ProductName" and
// "FileDescription" `product_name`, and one translation pair. Reports every
// difference as a test failure.
void expect_version_block(const std::string& path, const std::string& product_name);

// A bitmap resource's bytes decoded by the panel's bitmap rules; a test
// failure, and an empty picture, when they do not decode.
dib::Dib decoded_bitmap(const std::vector<std::uint8_t>& bytes);
