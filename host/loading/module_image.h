// A mapped module image and the checks that keep the host from following an
// address out of it: every record the host reads, and every function it
// calls, must lie inside the image (functions inside an executable section).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host/model/host_error.h"

namespace gauge_host {

// Checks, before anything is loaded, that `path` holds a 32-bit Windows DLL.
// Throws HostError naming the file and the fault.
void check_dll_file(const std::string& path);

class ModuleImage {
 public:
  ModuleImage(const std::string& path, std::uintptr_t base);

  std::uintptr_t base() const { return base_; }
  std::uint32_t size() const { return size_; }
  std::uint32_t rva(std::uint32_t address) const { return address - static_cast<std::uint32_t>(base_); }

  bool contains(std::uint32_t address, std::uint32_t length) const;
  bool is_code(std::uint32_t address) const;
  bool is_writable(std::uint32_t address, std::uint32_t length) const;

  // Copies a record of type T from `address`, after checking it lies wholly
  // inside the image. `what` names the record in the error.
  template <typename T>
  T read(std::uint32_t address, const char* what) const {
    require(address, sizeof(T), what);
    T value;
    std::memcpy(&value, reinterpret_cast<const void*>(static_cast<std::uintptr_t>(address)), sizeof(T));
    return value;
  }

  // A NUL-terminated text of at most `limit` bytes before the NUL.
  std::string read_text(std::uint32_t address, std::uint32_t limit, const char* what) const;

  // Checks that `address` is a function inside the image's code.
  void require_code(std::uint32_t address, const char* what) const;
  void require(std::uint32_t address, std::uint32_t length, const char* what) const;

  // The library name in the export directory, and the address of an export.
  std::string export_library_name() const;
  std::uint32_t export_address(const char* name) const;  // 0 when absent

  [[noreturn]] void fail(const std::string& fault) const { throw HostError(path_, fault); }

 private:
  struct Section {
    std::uint32_t rva;
    std::uint32_t size;
    bool executable;
    bool writable;
  };
  std::string path_;
  std::uintptr_t base_;
  std::uint32_t size_ = 0;
  std::vector<Section> sections_;
  std::uint32_t export_rva_ = 0;
  std::uint32_t export_size_ = 0;
};

std::string hex(std::uint32_t value);

}  // namespace gauge_host
