// Reads a PE file from disk, as the tests need to see it: headers, sections,
// exports, imports and the bytes at any RVA. Independent of the loader, so it
// shows what the file itself claims.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct PeSection {
  std::string name;
  std::uint32_t rva = 0;
  std::uint32_t virtual_size = 0;
  std::uint32_t raw_offset = 0;
  std::uint32_t raw_size = 0;
  std::uint32_t characteristics = 0;
};

struct PeExport {
  std::string name;  // empty for an export by ordinal only
  std::uint32_t ordinal = 0;
  std::uint32_t rva = 0;
};

// One resource as the file's resource directory lays it out: the three
// levels' entries (type, id, language: the raw name field, an id unless its
// top bit is set), where its data entry stands and what that entry says.
struct PeResource {
  std::uint32_t type = 0, id = 0, language = 0;
  std::uint32_t data_entry_rva = 0;
  std::uint32_t data_rva = 0, size = 0, code_page = 0;
};

struct PeFile {
  std::vector<std::uint8_t> bytes;
  std::uint16_t machine = 0;
  std::uint16_t characteristics = 0;
  std::uint32_t time_stamp = 0;
  std::uint32_t image_base = 0;
  std::uint32_t size_of_image = 0;
  std::uint32_t entry_point_rva = 0;
  std::uint16_t dll_characteristics = 0;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> directories;  // rva, size
  std::vector<PeSection> sections;

  std::string export_library_name;
  std::uint32_t export_ordinal_base = 0;
  std::uint32_t export_time_stamp = 0;
  std::vector<PeExport> exports;
  std::map<std::string, std::vector<std::string>> imports;  // DLL -> functions

  // Throws std::runtime_error on a file that is not a 32-bit PE image.
  static PeFile read(const std::string& path);

  std::uint32_t file_offset(std::uint32_t rva) const;  // throws when unmapped
  std::uint32_t u32_at_rva(std::uint32_t rva) const;
  void put_u32_at_rva(std::uint32_t rva, std::uint32_t value);  // throws when unmapped
  const PeExport* find_export(const std::string& name) const;
  // Every resource, in directory order; throws when the directory runs out
  // of the image.
  std::vector<PeResource> resources() const;
};

// Little-endian dwords in a file's bytes, for the suites that patch copies of
// modules; both throw std::out_of_range past the end.
std::uint32_t get32(const std::vector<std::uint8_t>& bytes, std::size_t at);
void put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value);
