#include "host/loading/module_image.h"

#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "host/loading/windows_error.h"
#include "host/model/path_text.h"

namespace gauge_host {

std::string hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
  return text;
}

namespace {

// The first `limit` bytes of the file, or a HostError saying plainly why not.
std::vector<char> file_head(const std::string& path, std::size_t limit) {
  std::error_code ec;
  const auto status = std::filesystem::status(path_from_utf8(path), ec);
  if (status.type() == std::filesystem::file_type::not_found) throw HostError(path, "does not exist");
  if (status.type() == std::filesystem::file_type::directory) throw HostError(path, "is a folder, not a module");
  const HANDLE file = CreateFileW(wide_from_utf8(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) throw HostError(path, "does not exist");
    throw HostError(path, "cannot be read: " + file_error_cause(error));
  }
  std::vector<char> head(limit);
  DWORD got = 0;
  const BOOL read = ReadFile(file, head.data(), static_cast<DWORD>(head.size()), &got, nullptr);
  const DWORD error = GetLastError();
  CloseHandle(file);
  if (!read) throw HostError(path, "cannot be read: " + file_error_cause(error));
  head.resize(got);
  return head;
}

}  // namespace

void check_dll_file(const std::string& path) {
  const std::vector<char> head = file_head(path, 4096);

  auto u16 = [&](std::size_t at) -> std::uint32_t {
    if (at + 2 > head.size()) return 0;
    return static_cast<std::uint8_t>(head[at]) | static_cast<std::uint8_t>(head[at + 1]) << 8;
  };
  auto u32 = [&](std::size_t at) -> std::uint32_t {
    return u16(at) | u16(at + 2) << 16;
  };
  const std::string not_dll = "not a 32-bit Windows DLL: ";
  if (u16(0) != 0x5A4D) throw HostError(path, not_dll + "no MZ header");
  const std::uint32_t pe = u32(0x3C);
  if (pe + 24 + 2 > head.size() || u32(pe) != 0x00004550) {
    throw HostError(path, not_dll + "no PE header");
  }
  const std::uint32_t machine = u16(pe + 4);
  const std::uint32_t characteristics = u16(pe + 22);
  const std::uint32_t magic = u16(pe + 24);
  if (machine != IMAGE_FILE_MACHINE_I386 || magic != IMAGE_NT_OPTIONAL_HDR32_MAGIC) {
    throw HostError(path, not_dll + "machine " + hex(machine) + " is not x86");
  }
  if ((characteristics & IMAGE_FILE_DLL) == 0) throw HostError(path, not_dll + "it is a program");
}

ModuleImage::ModuleImage(const std::string& path, std::uintptr_t base) : path_(path), base_(base) {
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
  size_ = nt->OptionalHeader.SizeOfImage;
  const auto* section = IMAGE_FIRST_SECTION(nt);
  for (unsigned i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
    sections_.push_back({section->VirtualAddress,
                         std::max<std::uint32_t>(section->Misc.VirtualSize, section->SizeOfRawData),
                         (section->Characteristics & IMAGE_SCN_MEM_EXECUTE) != 0,
                         (section->Characteristics & IMAGE_SCN_MEM_WRITE) != 0});
  }
  const auto& exports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  if (nt->OptionalHeader.NumberOfRvaAndSizes > IMAGE_DIRECTORY_ENTRY_EXPORT &&
      exports.Size >= sizeof(IMAGE_EXPORT_DIRECTORY) && exports.VirtualAddress < size_ &&
      exports.Size <= size_ - exports.VirtualAddress) {
    export_rva_ = exports.VirtualAddress;
    export_size_ = exports.Size;
  }
}

bool ModuleImage::contains(std::uint32_t address, std::uint32_t length) const {
  const auto start = static_cast<std::uint64_t>(address);
  return start >= base_ && start + length <= static_cast<std::uint64_t>(base_) + size_;
}

bool ModuleImage::is_code(std::uint32_t address) const {
  if (!contains(address, 1)) return false;
  const std::uint32_t at = rva(address);
  for (const Section& s : sections_) {
    if (s.executable && at >= s.rva && at < s.rva + s.size) return true;
  }
  return false;
}

bool ModuleImage::is_writable(std::uint32_t address, std::uint32_t length) const {
  if (!contains(address, length)) return false;
  const std::uint32_t at = rva(address);
  for (const Section& s : sections_) {
    if (s.writable && at >= s.rva && at + length <= s.rva + s.size) return true;
  }
  return false;
}

void ModuleImage::require(std::uint32_t address, std::uint32_t length, const char* what) const {
  if (address == 0) fail(std::string(what) + " address is null");
  if (!contains(address, length)) {
    fail(std::string(what) + " at " + hex(address) + " lies outside the module image");
  }
}

void ModuleImage::require_code(std::uint32_t address, const char* what) const {
  require(address, 1, what);
  if (!is_code(address)) fail(std::string(what) + " at " + hex(address) + " is not in the module's code");
}

std::string ModuleImage::read_text(std::uint32_t address, std::uint32_t limit, const char* what) const {
  require(address, 1, what);
  std::string text;
  for (std::uint32_t i = 0; i <= limit; ++i) {
    if (!contains(address + i, 1)) {
      fail(std::string(what) + " at " + hex(address) + " runs out of the module image");
    }
    const char c = *reinterpret_cast<const char*>(static_cast<std::uintptr_t>(address + i));
    if (c == '\0') return text;
    text += c;
  }
  fail(std::string(what) + " at " + hex(address) + " has no NUL within " + std::to_string(limit) +
       " bytes");
}

std::string ModuleImage::export_library_name() const {
  if (export_rva_ == 0) return {};
  const auto dir = read<IMAGE_EXPORT_DIRECTORY>(static_cast<std::uint32_t>(base_) + export_rva_,
                                                "export directory");
  return read_text(static_cast<std::uint32_t>(base_) + dir.Name, 260, "export library name");
}

std::uint32_t ModuleImage::export_address(const char* name) const {
  if (export_rva_ == 0) return 0;
  const auto b = static_cast<std::uint32_t>(base_);
  const auto dir = read<IMAGE_EXPORT_DIRECTORY>(b + export_rva_, "export directory");
  for (std::uint32_t i = 0; i < dir.NumberOfNames; ++i) {
    const auto name_rva = read<std::uint32_t>(b + dir.AddressOfNames + 4 * i, "export name table");
    if (read_text(b + name_rva, 260, "export name") != name) continue;
    const auto ordinal = read<std::uint16_t>(b + dir.AddressOfNameOrdinals + 2 * i, "export ordinals");
    if (ordinal >= dir.NumberOfFunctions) return 0;
    return b + read<std::uint32_t>(b + dir.AddressOfFunctions + 4 * ordinal, "export addresses");
  }
  return 0;
}

}  // namespace gauge_host
