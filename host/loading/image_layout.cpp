#include "host/loading/image_layout.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "host/base/host_error.h"
#include "host/loading/module_image.h"

namespace gauge_host {

namespace {

// The few header values the host reads (the platform's names in comments).
constexpr std::uint32_t dos_signature = 0x5A4D;         // "MZ"
constexpr std::uint32_t pe_signature = 0x00004550;      // "PE\0\0"
constexpr std::uint32_t machine_i386 = 0x14C;           // IMAGE_FILE_MACHINE_I386
constexpr std::uint32_t optional_magic_32 = 0x10B;      // IMAGE_NT_OPTIONAL_HDR32_MAGIC
constexpr std::uint32_t machine_amd64 = 0x8664;         // IMAGE_FILE_MACHINE_AMD64
constexpr std::uint32_t machine_arm64 = 0xAA64;         // IMAGE_FILE_MACHINE_ARM64
constexpr std::uint32_t optional_magic_64 = 0x20B;      // IMAGE_NT_OPTIONAL_HDR64_MAGIC
constexpr std::uint32_t file_is_dll = 0x2000;           // IMAGE_FILE_DLL
constexpr std::uint32_t section_executes = 0x20000000;  // IMAGE_SCN_MEM_EXECUTE
constexpr std::uint32_t section_writable = 0x80000000;  // IMAGE_SCN_MEM_WRITE
constexpr std::uint32_t file_header_size = 20;
constexpr std::uint32_t section_header_size = 40;

class FileBytes {
 public:
  FileBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  // The sum cannot wrap: offsets and lengths are 64-bit here and are built from header fields of
  // at most 32 bits.
  bool has(std::uint64_t at, std::uint64_t length) const { return at + length <= size_; }
  // A read past the end gives 0, so an empty or very short file fails the signature checks instead
  // of being read beyond its data.
  std::uint32_t u16(std::uint64_t at) const {
    if (!has(at, 2)) return 0;
    return std::uint32_t{data_[at]} | std::uint32_t{data_[at + 1]} << 8;
  }
  std::uint32_t u32(std::uint64_t at) const {
    if (!has(at, 4)) return 0;
    // Low half first, as the file stores it: the bytes 50 45 00 00 give 0x00004550, the PE
    // signature.
    return u16(at) | u16(at + 2) << 16;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

}  // namespace

ImageLayout read_image_layout(const std::uint8_t* data, std::size_t size, const std::string& path) {
  const FileBytes file(data, size);
  const std::string not_dll = "not a 32-bit Windows DLL: ";
  if (size == 0) throw HostError(path, not_dll + "the file is empty: copy or build the module again");
  if (file.u16(0) != dos_signature) throw HostError(path, not_dll + "no MZ header");
  const std::uint64_t pe = file.u32(0x3C);
  const std::uint64_t optional = pe + 4 + file_header_size;
  if (!file.has(pe, 4 + file_header_size + 2) || file.u32(pe) != pe_signature)
    throw HostError(path, not_dll + "no PE header");
  const std::uint32_t machine = file.u16(pe + 4);
  const std::uint32_t characteristics = file.u16(pe + 22);
  const std::uint32_t magic = file.u16(optional);
  // The host is a 32-bit x86 process: it loads nothing else.
  if (machine == machine_amd64 || machine == machine_arm64 || magic == optional_magic_64)
    throw HostError(path, not_dll + "a 64-bit module (machine " + hex(machine) +
                              "): build it for 32-bit x86 (i686)");
  if (machine != machine_i386 || magic != optional_magic_32)
    throw HostError(path, not_dll + "machine " + hex(machine) + " is not x86: build it for 32-bit x86 (i686)");
  if ((characteristics & file_is_dll) == 0) throw HostError(path, not_dll + "it is a program");

  const std::uint32_t section_count = file.u16(pe + 6);
  const std::uint32_t optional_size = file.u16(pe + 20);
  if (optional_size < 96 || !file.has(optional, optional_size))
    throw HostError(path, "the file is cut short inside its optional header");

  ImageLayout layout;
  layout.image_base = file.u32(optional + 28);
  layout.size_of_image = file.u32(optional + 56);
  layout.size_of_headers = file.u32(optional + 60);
  if (layout.size_of_image == 0 || layout.size_of_image > max_image_size)
    throw HostError(path, "the headers give an image of " + std::to_string(layout.size_of_image) +
                              " bytes; a module image holds 1 to " + std::to_string(max_image_size));
  if (std::uint64_t{layout.image_base} + layout.size_of_image > 0x100000000ull)
    throw HostError(path, "the image at " + hex(layout.image_base) + " would run past the 32-bit address space");
  if (layout.size_of_headers > layout.size_of_image || layout.size_of_headers > size)
    throw HostError(path, "the headers claim " + std::to_string(layout.size_of_headers) +
                              " bytes, more than the image or the file holds");

  const std::uint32_t directory_count = file.u32(optional + 92);
  const auto directory = [&](std::uint32_t index) {
    ImageDirectory d;
    if (index >= directory_count || 96 + 8 * (index + 1) > optional_size) return d;
    d.rva = file.u32(optional + 96 + 8 * index);
    d.size = file.u32(optional + 100 + 8 * index);
    if (d.rva == 0 || std::uint64_t{d.rva} + d.size > layout.size_of_image) return ImageDirectory{};
    return d;
  };
  for (std::uint32_t i = 0; i < max_directories; ++i) layout.directories[i] = directory(i);

  if (section_count > max_sections)
    throw HostError(path, "the headers list " + std::to_string(section_count) + " sections; at most " +
                              std::to_string(max_sections));
  const std::uint64_t table = optional + optional_size;
  if (!file.has(table, std::uint64_t{section_count} * section_header_size))
    throw HostError(path, "the file is cut short inside its section table");
  for (std::uint32_t i = 0; i < section_count; ++i) {
    const std::uint64_t at = table + std::uint64_t{i} * section_header_size;
    ImageSection s;
    s.name.assign(reinterpret_cast<const char*>(data + at), strnlen(reinterpret_cast<const char*>(data + at), 8));
    const std::uint32_t virtual_size = file.u32(at + 8);
    s.rva = file.u32(at + 12);
    const std::uint32_t raw_size = file.u32(at + 16);
    s.raw_offset = file.u32(at + 20);
    const std::uint32_t flags = file.u32(at + 36);
    s.size = virtual_size != 0 ? virtual_size : raw_size;
    s.raw_size = std::min(raw_size, s.size);
    s.executable = (flags & section_executes) != 0;
    s.writable = (flags & section_writable) != 0;
    const std::string name = "section " + std::to_string(i + 1) + " (" + s.name + ")";
    if (std::uint64_t{s.rva} + s.size > layout.size_of_image)
      throw HostError(path, name + " reaches past the " + std::to_string(layout.size_of_image) + "-byte image");
    if (s.raw_size > 0 && !file.has(s.raw_offset, s.raw_size))
      throw HostError(path, "the file is cut short: " + name + " needs its bytes up to " +
                                std::to_string(std::uint64_t{s.raw_offset} + s.raw_size) + ", the file holds " +
                                std::to_string(size));
    layout.sections.push_back(s);
  }
  return layout;
}

namespace {

std::atomic<std::size_t> laid_out{0};

}  // namespace

std::vector<std::uint8_t> map_image(const std::uint8_t* file, std::size_t size, const ImageLayout& layout) {
  ++laid_out;
  std::vector<std::uint8_t> image(layout.size_of_image, 0);
  std::memcpy(image.data(), file, std::min<std::size_t>(layout.size_of_headers, size));
  for (const ImageSection& s : layout.sections) {
    if (s.raw_size > 0) std::memcpy(image.data() + s.rva, file + s.raw_offset, s.raw_size);
  }
  return image;
}

std::size_t images_laid_out() { return laid_out; }

}  // namespace gauge_host
