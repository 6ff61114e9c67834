// A module image as its file declares it: the extent, the sections and the
// directories the host uses, read from the file's own bytes and checked
// against each other. Module code can rewrite the headers of its mapped
// image after loading, never the file, so the host takes these facts from
// here and not from memory. Portable: no Windows headers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gauge_host {

// Far more than any gauge module; a file or image claiming more is refused
// before anything is read or mapped.
inline constexpr std::uint32_t max_module_file_size = 64u << 20;
inline constexpr std::uint32_t max_image_size = 256u << 20;
inline constexpr std::uint32_t max_sections = 96;

struct ImageSection {
  std::string name;
  std::uint32_t rva = 0;
  std::uint32_t size = 0;        // extent in the mapped image
  std::uint32_t raw_offset = 0;  // where its bytes start in the file
  std::uint32_t raw_size = 0;    // bytes taken from the file, at most `size`
  bool executable = false;
  bool writable = false;
};

struct ImageDirectory {
  std::uint32_t rva = 0;  // 0: absent
  std::uint32_t size = 0;
};

inline constexpr std::uint32_t max_directories = 16;  // IMAGE_NUMBEROF_DIRECTORY_ENTRIES

// The directories the host reads, by their index (the platform's names in
// comments).
inline constexpr std::uint32_t export_directory_index = 0;    // IMAGE_DIRECTORY_ENTRY_EXPORT
inline constexpr std::uint32_t import_directory_index = 1;    // IMAGE_DIRECTORY_ENTRY_IMPORT
inline constexpr std::uint32_t resource_directory_index = 2;  // IMAGE_DIRECTORY_ENTRY_RESOURCE
inline constexpr std::uint32_t tls_directory_index = 9;       // IMAGE_DIRECTORY_ENTRY_TLS

struct ImageLayout {
  std::uint32_t image_base = 0;  // where the file prefers to be mapped
  std::uint32_t size_of_image = 0;
  std::uint32_t size_of_headers = 0;
  std::vector<ImageSection> sections;
  // Every directory by its index; absent (rva 0) where the headers give none
  // or one that runs out of the image.
  ImageDirectory directories[max_directories];
  const ImageDirectory& directory(std::uint32_t index) const {
    static const ImageDirectory none;
    return index < max_directories ? directories[index] : none;
  }
};

// The headers of a 32-bit Windows DLL. Throws HostError naming `path` and the
// first thing that does not add up: not a DLL, a section outside the image,
// a file cut short before a section's bytes.
ImageLayout read_image_layout(const std::uint8_t* file, std::size_t size, const std::string& path);

// The image as the loader lays it out at its preferred base, without
// relocations: the headers, then each section's bytes at its RVA, zero
// everywhere else. `layout` must come from read_image_layout of these bytes.
std::vector<std::uint8_t> map_image(const std::uint8_t* file, std::size_t size, const ImageLayout& layout);

// How many images map_image has laid out in this process: the supervisor's
// check of a module lays it out once, which a test holds it to.
std::size_t images_laid_out();

}  // namespace gauge_host
