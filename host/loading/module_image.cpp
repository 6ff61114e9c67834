/*
 * Answers whether addresses lie inside a module's image and copies data out of it only after that
 * check. Everything rests on contains: require turns its answer into a HostError, and the readers
 * call require or contains before touching the view. Addresses are absolute 32-bit values, turned
 * into offsets by subtracting the base. The export functions build on these readers, adding the
 * base to each relative address they find in the tables.
 */
#include "host/loading/module_image.h"

namespace gauge_host {

ModuleImage::ModuleImage(const std::string& path, const ImageLayout& layout, std::uint32_t base,
                         const std::uint8_t* view)
    : path_(path), layout_(layout), base_(base), view_(view) {
  // Summed in 64 bits, as a 32-bit sum would wrap. An image at 0xFFFF0000 of 0x10000 bytes just
  // fits; one byte more fails.
  if (std::uint64_t{base} + layout.size_of_image > 0x100000000ull)
    fail("the image at " + hex(base) + " runs past the 32-bit address space");
}

bool ModuleImage::contains(std::uint32_t address, std::uint64_t length) const {
  // The first test keeps the subtraction from wrapping, and 64-bit arithmetic keeps the sum from
  // doing so. With base 0x10000000 and size 0x5000, 4 bytes at 0x10004FFC end exactly at 0x5000
  // and pass; 5 bytes do not.
  return address >= base_ && std::uint64_t{address} - base_ + length <= layout_.size_of_image;
}

bool ModuleImage::is_code(std::uint32_t address) const {
  if (!contains(address, 1)) return false;
  const std::uint32_t at = rva(address);
  for (const ImageSection& s : layout_.sections) {
    if (s.executable && at >= s.rva && at - s.rva < s.size) return true;
  }
  return false;
}

bool ModuleImage::is_writable(std::uint32_t address, std::uint32_t length) const {
  if (!contains(address, length)) return false;
  const std::uint32_t at = rva(address);
  for (const ImageSection& s : layout_.sections) {
    // The span must fit in a single writable section: one that crosses into a neighbouring section
    // gets false, even if both are writable.
    if (s.writable && at >= s.rva && std::uint64_t{at} - s.rva + length <= s.size) return true;
  }
  return false;
}

void ModuleImage::require(std::uint32_t address, std::uint64_t length, const char* what) const {
  if (address == 0) fail(std::string(what) + " address is null");
  if (!contains(address, length)) {
    fail(std::string(what) + " at " + hex(address) + " lies outside the module image");
  }
}

void ModuleImage::require_code(std::uint32_t address, const char* what) const {
  require(address, 1, what);
  if (!is_code(address)) fail(std::string(what) + " at " + hex(address) + " is not in the module's code");
}

std::vector<std::uint8_t> ModuleImage::read_bytes(std::uint32_t address, std::uint32_t length,
                                                  const char* what) const {
  require(address, length, what);
  const std::uint8_t* first = view_ + rva(address);
  return std::vector<std::uint8_t>(first, first + length);
}

std::string ModuleImage::read_text(std::uint32_t address, std::uint32_t limit, const char* what) const {
  require(address, 1, what);
  std::string text;
  for (std::uint32_t i = 0; i <= limit; ++i) {
    // Checked byte by byte because the length is unknown until the NUL. The loop runs to `limit`
    // inclusive, so a text of exactly `limit` bytes still has its NUL found.
    if (!contains(address, std::uint64_t{i} + 1)) {
      fail(std::string(what) + " at " + hex(address) + " runs out of the module image");
    }
    const char c = static_cast<char>(view_[rva(address) + i]);
    if (c == '\0') return text;
    text += c;
  }
  fail(std::string(what) + " at " + hex(address) + " has no NUL within " + std::to_string(limit) +
       " bytes");
}

std::optional<ExportDirectory> ModuleImage::export_directory() const {
  const ImageDirectory& directory = layout_.directory(export_directory_index);
  if (directory.rva == 0) return std::nullopt;
  // If a relative address makes this sum wrap past 32 bits, the result falls below base_, and
  // contains rejects it.
  return read<ExportDirectory>(base_ + directory.rva, "export directory");
}

std::string ModuleImage::export_library_name() const {
  const auto dir = export_directory();
  if (!dir) return {};
  return read_text(base_ + dir->name, 260, "export library name");
}

std::uint32_t ModuleImage::export_address(const char* name) const {
  const auto found = export_directory();
  if (!found) return 0;
  const ExportDirectory& dir = *found;
  if (dir.name_count > max_export_names)
    fail("export directory lists " + std::to_string(dir.name_count) + " names; at most " +
         std::to_string(max_export_names));
  // Checks the whole name table once, before the loop; the product is 64-bit so that a large count
  // cannot wrap it.
  if (dir.name_count > 0) require(base_ + dir.names, 4 * std::uint64_t{dir.name_count}, "export name table");
  for (std::uint32_t i = 0; i < dir.name_count; ++i) {
    const auto name_rva = read<std::uint32_t>(base_ + dir.names + 4 * i, "export name table");
    if (read_text(base_ + name_rva, 260, "export name") != name) continue;
    const auto ordinal = read<std::uint16_t>(base_ + dir.name_ordinals + 2 * i, "export ordinals");
    // The ordinal read here is a plain index into the function table, without ordinal_base added,
    // so it is compared directly with the table's count.
    if (ordinal >= dir.function_count) return 0;
    return base_ + read<std::uint32_t>(base_ + dir.functions + 4 * ordinal, "export addresses");
  }
  return 0;
}

}  // namespace gauge_host
