// Damaged copies of a real module, seeded and reproducible: bytes of its
// records and resources flipped, addresses pointed outside the image or at
// other records, lists and texts left without their end, bitmaps cut short.
// Code is left alone: the host calls a module's functions, and a function
// address moved inside the code would be a module the host cannot survive
// anywhere, not a damaged description.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Where a module's description lies in its file.
struct ModuleLayout {
  std::vector<std::uint8_t> bytes;
  std::uint32_t image_base = 0;
  std::uint32_t image_size = 0;

  struct Range {
    std::uint32_t offset;  // in the file
    std::uint32_t size;
    std::string what;
  };
  std::vector<Range> records;    // linkage, header, elements, lists, texts, maps
  std::vector<Range> resources;  // bitmaps and the version block

  struct AddressField {
    std::uint32_t offset;  // of the dword in the file
    bool to_code;          // a function address
  };
  std::vector<AddressField> addresses;          // relocated dwords inside the records
  std::vector<std::uint32_t> record_addresses;  // where records start, as addresses

  std::vector<std::uint32_t> list_ends;          // file offsets of null list ends and text NULs
  std::vector<std::uint32_t> mouse_terminators;  // file offsets of the list's last record
  std::vector<std::uint32_t> resource_sizes;     // file offsets of resource data sizes
  std::vector<std::uint32_t> bitmap_headers;     // file offsets of bitmap info headers

  // Reads the file and loads the module through the host to find its records.
  static ModuleLayout of(const std::string& path);
};

struct Mutant {
  std::string description;  // how it was damaged, to repeat by hand
  std::vector<std::uint8_t> bytes;
};

// `count` damaged copies; the same seed gives the same copies.
std::vector<Mutant> make_mutants(const ModuleLayout& layout, std::uint32_t seed, int count);
