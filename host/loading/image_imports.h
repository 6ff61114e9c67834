// What a module image asks of the loader beyond mapping it: the libraries
// and functions it imports, and the callbacks of its thread-local storage
// directory, which the loader runs before the entry routine. Also the
// export list of a library, to tell whether an import names something that
// exists. Read through ModuleImage, so every address is checked against the
// image before it is followed; limits keep a hostile file from making the
// host do unbounded work. Portable: no Windows headers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/loading/module_image.h"

namespace gauge_host {

// Far more than any gauge module or system library has.
inline constexpr std::uint32_t max_imported_libraries = 256;
inline constexpr std::uint32_t max_imported_functions = 0x10000;  // over all libraries
inline constexpr std::uint32_t max_tls_callbacks = 256;
inline constexpr std::uint32_t max_import_name = 512;

struct ImportedFunction {
  bool by_ordinal = false;
  std::uint16_t ordinal = 0;  // by_ordinal only
  std::string name;           // otherwise
};

struct ImportedLibrary {
  std::string name;  // as the image names it
  std::vector<ImportedFunction> functions;
};

// The import directory, in its order. Throws HostError naming the image when
// a table runs out of the image, has no end within the limits, or names a
// library or function by an address outside it.
std::vector<ImportedLibrary> read_imports(const ModuleImage& image);

// The addresses in the TLS directory's callback list, up to its null end
// (none when the image has no TLS directory or an empty list). Throws
// HostError when the directory or the list lies outside the image.
std::vector<std::uint32_t> read_tls_callbacks(const ModuleImage& image);

struct ExportList {
  std::uint32_t ordinal_base = 0;
  std::vector<bool> ordinal_used;  // by ordinal - ordinal_base: has an address
  std::vector<std::string> names;  // sorted
  bool exports(const ImportedFunction& function) const;
};

// The names and ordinals the image exports (empty without an export
// directory). Throws HostError as read_imports does.
ExportList read_export_list(const ModuleImage& image);

// "KERNEL32.dll!GetTickCount" or "KERNEL32.dll!#12": an import as messages
// name it.
std::string import_name(const ImportedLibrary& library, const ImportedFunction& function);

}  // namespace gauge_host
