// A module image and the checks that keep the host from following an address
// out of it: every record the host reads, and every function it calls, must
// lie inside the image (functions inside an executable section). The extent
// and the sections are those the module file declares; the bytes are a view
// of the image as mapped: the loader's mapping in the running host, or a
// buffer laid out the same way (map_image) where nothing is loaded.
// Portable: no Windows headers.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "host/base/hex_text.h"
#include "host/base/host_error.h"
#include "host/loading/image_layout.h"

namespace gauge_host {

// The export directory's fields, as the image holds them
// (IMAGE_EXPORT_DIRECTORY).
struct ExportDirectory {
  std::uint32_t characteristics;
  std::uint32_t time_stamp;
  std::uint16_t major_version;
  std::uint16_t minor_version;
  std::uint32_t name;
  std::uint32_t ordinal_base;
  std::uint32_t function_count;
  std::uint32_t name_count;
  std::uint32_t functions;
  std::uint32_t names;
  std::uint32_t name_ordinals;
};
static_assert(sizeof(ExportDirectory) == 40);

class ModuleImage {
 public:
  // `view` holds the image's `layout.size_of_image` bytes as they stand when
  // mapped at `base`; it must outlive the image.
  ModuleImage(const std::string& path, const ImageLayout& layout, std::uint32_t base, const std::uint8_t* view);

  const std::string& path() const { return path_; }
  std::uint32_t base() const { return base_; }
  std::uint32_t size() const { return layout_.size_of_image; }
  const ImageLayout& layout() const { return layout_; }
  std::uint32_t rva(std::uint32_t address) const { return address - base_; }

  bool contains(std::uint32_t address, std::uint64_t length) const;
  bool is_code(std::uint32_t address) const;
  bool is_writable(std::uint32_t address, std::uint32_t length) const;

  // Copies a record of type T from `address`, after checking it lies wholly
  // inside the image. `what` names the record in the error.
  template <typename T>
  T read(std::uint32_t address, const char* what) const {
    require(address, sizeof(T), what);
    T value;
    std::memcpy(&value, view_ + rva(address), sizeof(T));
    return value;
  }
  // `length` bytes from `address`, checked the same way first.
  std::vector<std::uint8_t> read_bytes(std::uint32_t address, std::uint32_t length, const char* what) const;

  // A NUL-terminated text of at most `limit` bytes before the NUL.
  std::string read_text(std::uint32_t address, std::uint32_t limit, const char* what) const;

  // Checks that `address` is a function inside the image's code.
  void require_code(std::uint32_t address, const char* what) const;
  void require(std::uint32_t address, std::uint64_t length, const char* what) const;

  // The export directory's header; none when the image has no export
  // directory.
  std::optional<ExportDirectory> export_directory() const;
  // The library name in the export directory, and the address of an export.
  std::string export_library_name() const;
  std::uint32_t export_address(const char* name) const;  // 0 when absent

  [[noreturn]] void fail(const std::string& fault) const { throw HostError(path_, fault); }

 private:
  std::string path_;
  ImageLayout layout_;
  std::uint32_t base_;
  const std::uint8_t* view_;
};

// Exports whose names the host compares, at most; ordinals are 16 bits.
inline constexpr std::uint32_t max_export_names = 0x10000;

}  // namespace gauge_host
