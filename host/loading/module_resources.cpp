/*
 * Finds a resource by walking three levels of directories: type, then id, then language. Directory
 * offsets count from the resource root, and the high bit of an entry's offset tells a subdirectory
 * from a data entry. Each read goes through ModuleImage, so an offset that leads out of the image
 * throws, whereas a type or id that is not listed gives nullopt.
 */
#include "host/loading/module_resources.h"

namespace gauge_host {

namespace {

// IMAGE_RESOURCE_DIRECTORY: 12 bytes of no interest, then the counts of
// named and of numbered entries; the entries (name or id, offset) follow.
constexpr std::uint32_t directory_head_size = 16;
constexpr std::uint32_t entry_size = 8;
constexpr std::uint32_t high_bit = 0x80000000;

struct Entry {
  std::uint32_t name;
  std::uint32_t offset;
};

class Directory {
 public:
  // With no resource directory the root is just the image base, so present() must be asked before
  // any entries are read.
  explicit Directory(const ModuleImage& image)
      : image_(image), root_(image.base() + image.layout().directory(resource_directory_index).rva) {}

  bool present() const { return image_.layout().directory(resource_directory_index).rva != 0; }

  // The entries of the directory at `offset` from the root.
  std::vector<Entry> entries(std::uint32_t offset) const {
    const std::uint32_t at = root_ + offset;
    const auto head = image_.read_bytes(at, directory_head_size, "resource directory");
    // The counts are little-endian 16-bit values: bytes 0x02, 0x01 give 0x0102, or 258.
    const std::uint32_t named = head[12] | head[13] << 8;
    const std::uint32_t numbered = head[14] | head[15] << 8;
    const std::uint64_t count = std::uint64_t{named} + numbered;
    // Checks the full table before any entry is stored, so the counts alone cannot make the list
    // outgrow the image. Two counts of at most 65535 allow 131070 entries.
    image_.require(at, directory_head_size + count * entry_size, "resource directory");
    std::vector<Entry> found;
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint32_t entry = at + directory_head_size + i * entry_size;
      found.push_back({image_.read<std::uint32_t>(entry, "resource directory entry"),
                       image_.read<std::uint32_t>(entry + 4, "resource directory entry")});
    }
    return found;
  }

  // The subdirectory that numbered entry `id` of the directory at `offset`
  // leads to; any entry when `id` is empty.
  std::optional<std::uint32_t> subdirectory(std::uint32_t offset, std::uint32_t id) const {
    for (const Entry& e : entries(offset)) {
      // Only an entry that leads to a subdirectory matches, and the flag is stripped from the
      // result: 0x80000018 yields offset 0x18.
      if (e.name == id && (e.offset & high_bit) != 0) return e.offset & ~high_bit;
    }
    return std::nullopt;
  }

  std::vector<std::uint8_t> data(std::uint32_t entry_offset) const {
    const std::uint32_t at = root_ + entry_offset;
    const std::uint32_t rva = image_.read<std::uint32_t>(at, "resource data entry");
    const std::uint32_t size = image_.read<std::uint32_t>(at + 4, "resource data entry");
    // The data's address is relative to the image base, not to the resource root as the directory
    // offsets are.
    return image_.read_bytes(image_.base() + rva, size, "resource data");
  }

 private:
  const ModuleImage& image_;
  std::uint32_t root_;
};

}  // namespace

std::optional<std::vector<std::uint8_t>> find_resource(const ModuleImage& image, std::uint32_t type,
                                                       std::uint32_t id) {
  const Directory directory(image);
  // Numeric resource ids have 16 bits; a larger value could otherwise match the name field of a
  // named entry, whose high bit is set.
  if (!directory.present() || id > 0xFFFF) return std::nullopt;
  const auto types = directory.subdirectory(0, type);
  if (!types) return std::nullopt;
  const auto languages = directory.subdirectory(*types, id);
  if (!languages) return std::nullopt;
  const auto entries = directory.entries(*languages);
  for (const Entry& e : entries) {
    if (e.name == resource_language && (e.offset & high_bit) == 0) return directory.data(e.offset);
  }
  // Reached only when the wanted language is absent: the first entry in table order that leads to
  // data is taken.
  for (const Entry& e : entries) {
    if ((e.offset & high_bit) == 0) return directory.data(e.offset);
  }
  return std::nullopt;
}

}  // namespace gauge_host
