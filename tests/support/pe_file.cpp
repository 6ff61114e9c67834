/*
 * Parses a 32-bit PE image from its bytes on disk, without having the loader map it. PeFile::read
 * keeps the whole file and reads the headers and sections first, because the export and import
 * tables are given by RVA and file_offset needs the sections to find them. resources() and the RVA
 * accessors use the same translation later on the kept bytes. Failures come out as exceptions.
 */
#include "tests/support/pe_file.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

// Borrows the vector, so it must not outlive it.
struct Bytes {
  const std::vector<std::uint8_t>& data;
  std::uint32_t u16(std::uint32_t at) const {
    if (at + 2 > data.size()) throw std::runtime_error("PE file cut short");
    return data[at] | data[at + 1] << 8;
  }
  // u16 returns 32 bits, which lets the upper half be shifted without loss: the bytes 50 45 00 00
  // read as 0x4550.
  std::uint32_t u32(std::uint32_t at) const { return u16(at) | u16(at + 2) << 16; }
  // Stops at a null or at the end of the data; a start past the end gives an empty string instead
  // of an exception.
  std::string text(std::uint32_t at) const {
    std::string out;
    while (at < data.size() && data[at] != 0) out += static_cast<char>(data[at++]);
    return out;
  }
};

}  // namespace

PeFile PeFile::read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  PeFile pe;
  pe.bytes.assign(std::istreambuf_iterator<char>(in), {});
  const Bytes b{pe.bytes};
  if (b.u16(0) != 0x5A4D) throw std::runtime_error(path + ": no MZ header");
  const std::uint32_t nt = b.u32(0x3C);
  if (b.u32(nt) != 0x4550) throw std::runtime_error(path + ": no PE header");
  pe.machine = static_cast<std::uint16_t>(b.u16(nt + 4));
  const std::uint32_t section_count = b.u16(nt + 6);
  pe.time_stamp = b.u32(nt + 8);
  const std::uint32_t optional_size = b.u16(nt + 20);
  pe.characteristics = static_cast<std::uint16_t>(b.u16(nt + 22));
  const std::uint32_t opt = nt + 24;
  if (b.u16(opt) != 0x10B) throw std::runtime_error(path + ": not a 32-bit image");
  pe.entry_point_rva = b.u32(opt + 16);
  pe.image_base = b.u32(opt + 28);
  pe.size_of_image = b.u32(opt + 56);
  pe.dll_characteristics = static_cast<std::uint16_t>(b.u16(opt + 70));
  const std::uint32_t directory_count = b.u32(opt + 92);
  for (std::uint32_t i = 0; i < directory_count; ++i) {
    // Pairs of RVA and size, kept in file order because the index tells them apart: 0 is exports,
    // 1 imports, 2 resources.
    pe.directories.emplace_back(b.u32(opt + 96 + 8 * i), b.u32(opt + 100 + 8 * i));
  }
  // The sections start where the declared size of the optional header ends, not after the last
  // directory read.
  const std::uint32_t table = opt + optional_size;
  for (std::uint32_t i = 0; i < section_count; ++i) {
    const std::uint32_t s = table + 40 * i;
    PeSection section;
    // A name that fills all 8 bytes has no terminating null, hence the limit.
    section.name.assign(reinterpret_cast<const char*>(&pe.bytes.at(s)), strnlen(reinterpret_cast<const char*>(&pe.bytes.at(s)), 8));
    section.virtual_size = b.u32(s + 8);
    section.rva = b.u32(s + 12);
    section.raw_size = b.u32(s + 16);
    section.raw_offset = b.u32(s + 20);
    section.characteristics = b.u32(s + 36);
    pe.sections.push_back(section);
  }

  if (pe.directories.size() > 0 && pe.directories[0].first != 0) {
    const std::uint32_t dir = pe.file_offset(pe.directories[0].first);
    pe.export_time_stamp = b.u32(dir + 4);
    pe.export_library_name = b.text(pe.file_offset(b.u32(dir + 12)));
    pe.export_ordinal_base = b.u32(dir + 16);
    const std::uint32_t functions = b.u32(dir + 20);
    const std::uint32_t names = b.u32(dir + 24);
    const std::uint32_t function_table = pe.file_offset(b.u32(dir + 28));
    // Without names these tables may have no address, and file_offset would throw on an RVA
    // outside the sections.
    const std::uint32_t name_table = names ? pe.file_offset(b.u32(dir + 32)) : 0;
    const std::uint32_t ordinal_table = names ? pe.file_offset(b.u32(dir + 36)) : 0;
    for (std::uint32_t i = 0; i < functions; ++i) {
      PeExport e;
      e.ordinal = pe.export_ordinal_base + i;
      e.rva = b.u32(function_table + 4 * i);
      for (std::uint32_t n = 0; n < names; ++n) {
        // The ordinal table holds indexes into the function table, without the base: with base 5,
        // an entry of 2 names the function with ordinal 7.
        if (b.u16(ordinal_table + 2 * n) == i) e.name = b.text(pe.file_offset(b.u32(name_table + 4 * n)));
      }
      pe.exports.push_back(e);
    }
  }

  if (pe.directories.size() > 1 && pe.directories[1].first != 0) {
    for (std::uint32_t d = pe.file_offset(pe.directories[1].first);; d += 20) {
      const std::uint32_t name_rva = b.u32(d + 12);
      if (name_rva == 0) break;
      auto& functions = pe.imports[b.text(pe.file_offset(name_rva))];
      // Prefers the lookup table and falls back to the address table when the first field is zero.
      const std::uint32_t thunks = b.u32(d) != 0 ? b.u32(d) : b.u32(d + 16);
      for (std::uint32_t t = pe.file_offset(thunks);; t += 4) {
        const std::uint32_t entry = b.u32(t);
        if (entry == 0) break;
        // With the top bit set the import is by ordinal, so 0x80000005 becomes "#5". Otherwise the
        // entry is the RVA of a two-byte hint with the name after it.
        functions.push_back(entry & 0x80000000u ? "#" + std::to_string(entry & 0xFFFF)
                                                : b.text(pe.file_offset(entry) + 2));
      }
    }
  }
  return pe;
}

// With a section at RVA 0x1000, raw size 0x200 and raw offset 0x400, RVA 0x1010 gives 0x410. RVA
// 0x1300 throws even if the virtual size covers it, since those bytes exist only in memory.
std::uint32_t PeFile::file_offset(std::uint32_t rva) const {
  for (const PeSection& s : sections) {
    if (rva >= s.rva && rva < s.rva + std::max(s.virtual_size, s.raw_size) && rva - s.rva < s.raw_size) {
      return s.raw_offset + (rva - s.rva);
    }
  }
  throw std::runtime_error("RVA " + std::to_string(rva) + " has no bytes in the file");
}

std::uint32_t PeFile::u32_at_rva(std::uint32_t rva) const { return Bytes{bytes}.u32(file_offset(rva)); }

// The pointer leads into `exports` and is valid only while that vector is unchanged.
const PeExport* PeFile::find_export(const std::string& name) const {
  for (const PeExport& e : exports) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

// Changes the copy in memory, not the file on disk.
void PeFile::put_u32_at_rva(std::uint32_t rva, std::uint32_t value) { put32(bytes, file_offset(rva), value); }

std::uint32_t get32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  std::uint32_t value = 0;
  // Goes from the highest byte down, so 78 56 34 12 gives 0x12345678; at() throws past the end.
  for (int i = 3; i >= 0; --i) value = value << 8 | bytes.at(at + i);
  return value;
}

void put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

std::vector<PeResource> PeFile::resources() const {
  std::vector<PeResource> found;
  if (directories.size() <= 2 || directories[2].first == 0) return found;
  const std::uint32_t root = directories[2].first;
  // Each directory: 16 bytes, the counts of named and of id entries at +12,
  // then 8 bytes an entry: the name field, and the offset of a directory
  // (top bit set) or of a data entry.
  const auto entries = [&](std::uint32_t directory) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> list;
    const std::uint32_t counts = u32_at_rva(root + directory + 12);
    // The low half counts named entries and the high half id entries: 0x00030001 means four.
    for (std::uint32_t i = 0; i < (counts & 0xFFFF) + (counts >> 16); ++i)
      list.emplace_back(u32_at_rva(root + directory + 16 + 8 * i), u32_at_rva(root + directory + 20 + 8 * i));
    return list;
  };
  // The tree has three fixed levels: type, id, language. The mask removes the directory bit,
  // leaving an offset from the root.
  for (const auto& [type, ids] : entries(0))
    for (const auto& [id, languages] : entries(ids & 0x7FFFFFFF))
      for (const auto& [language, data] : entries(languages & 0x7FFFFFFF)) {
        // The data entry's own place is relative to the root, but the address stored in it is
        // already an RVA.
        PeResource r{type, id, language, root + data, 0, 0, 0};
        r.data_rva = u32_at_rva(r.data_entry_rva);
        r.size = u32_at_rva(r.data_entry_rva + 4);
        r.code_page = u32_at_rva(r.data_entry_rva + 8);
        found.push_back(r);
      }
  return found;
}
