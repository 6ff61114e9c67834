/*
 * Reads the import, TLS callback and export tables of a module image through ModuleImage's read
 * functions. Import and export tables refer to their parts by offsets from the image base, which
 * address_of turns into addresses before each read. Import and callback lists end at a null entry,
 * so their loops run against fixed limits; the export tables come with counts, which are checked
 * before the tables are read. ExportList::exports and import_name work only on the results and do
 * not touch the image.
 */
#include "host/loading/image_imports.h"

#include <algorithm>

namespace gauge_host {

namespace {

constexpr std::uint32_t by_ordinal_flag = 0x80000000;  // IMAGE_ORDINAL_FLAG32

// IMAGE_IMPORT_DESCRIPTOR
struct ImportDescriptor {
  std::uint32_t lookup_table;  // OriginalFirstThunk
  std::uint32_t time_stamp;
  std::uint32_t forwarder_chain;
  std::uint32_t name;
  std::uint32_t address_table;  // FirstThunk
};
static_assert(sizeof(ImportDescriptor) == 20);

// IMAGE_TLS_DIRECTORY32: addresses, not offsets.
struct TlsDirectory {
  std::uint32_t raw_data_start;
  std::uint32_t raw_data_end;
  std::uint32_t index_address;
  std::uint32_t callbacks;
  std::uint32_t zero_fill;
  std::uint32_t characteristics;
};
static_assert(sizeof(TlsDirectory) == 24);


// An offset from the image base as an address, without wrapping round: an
// offset past the 32-bit space gives an address the image cannot contain.
std::uint32_t address_of(const ModuleImage& image, std::uint32_t rva) {
  // The sum is made in 64 bits: base 0x10000000 plus offset 0xF0001000 is 0x100001000, which 32
  // bits would wrap to 0x1000, a wrong but plausible address. Here it becomes 0.
  const std::uint64_t address = std::uint64_t{image.base()} + rva;
  return address > 0xFFFFFFFFu ? 0 : static_cast<std::uint32_t>(address);
}

}  // namespace

std::vector<ImportedLibrary> read_imports(const ModuleImage& image) {
  std::vector<ImportedLibrary> libraries;
  const ImageDirectory& directory = image.layout().directory(import_directory_index);
  if (directory.rva == 0) return libraries;
  // Counted across the libraries and not reset for each one, so the limit bounds the whole walk
  // however the functions are spread.
  std::uint32_t functions = 0;
  for (std::uint32_t i = 0;; ++i) {
    if (i == max_imported_libraries)
      image.fail("the import directory lists more than " + std::to_string(max_imported_libraries) + " libraries");
    // Descriptors are 20 bytes each, so the third one (i = 2) is read 40 bytes into the directory.
    const auto d = image.read<ImportDescriptor>(address_of(image, directory.rva + 20 * i), "import descriptor");
    // A descriptor ends the list when these three fields are zero; the time stamp and forwarder
    // chain do not matter for that.
    if (d.name == 0 && d.lookup_table == 0 && d.address_table == 0) break;
    ImportedLibrary library;
    library.name = image.read_text(address_of(image, d.name), max_import_name, "imported library name");
    // The lookup table names the functions; an old linker leaves only the
    // address table, which holds the same before the loader fills it.
    const std::uint32_t table = d.lookup_table != 0 ? d.lookup_table : d.address_table;
    for (std::uint32_t j = 0;; ++j) {
      const auto entry = image.read<std::uint32_t>(address_of(image, table + 4 * j), "import lookup table");
      if (entry == 0) break;
      if (++functions > max_imported_functions)
        image.fail("the import directory names more than " + std::to_string(max_imported_functions) + " functions");
      ImportedFunction f;
      // The top bit chooses the form. 0x8000000C imports ordinal 12; 0x00003000 leads to a hint at
      // offset 0x3000, with the name read from 0x3002.
      if (entry & by_ordinal_flag) {
        f.by_ordinal = true;
        f.ordinal = static_cast<std::uint16_t>(entry & 0xFFFF);
      } else {
        // A hint of two bytes, then the name.
        f.name = image.read_text(address_of(image, (entry & 0x7FFFFFFF) + 2), max_import_name, "imported function name");
      }
      library.functions.push_back(std::move(f));
    }
    libraries.push_back(std::move(library));
  }
  return libraries;
}

std::vector<std::uint32_t> read_tls_callbacks(const ModuleImage& image) {
  std::vector<std::uint32_t> callbacks;
  const ImageDirectory& directory = image.layout().directory(tls_directory_index);
  if (directory.rva == 0) return callbacks;
  const auto tls = image.read<TlsDirectory>(address_of(image, directory.rva), "TLS directory");
  if (tls.callbacks == 0) return callbacks;
  // The list holds addresses at the image's preferred base; the image may
  // be mapped elsewhere.
  const std::uint32_t list = image.base() + (tls.callbacks - image.layout().image_base);
  for (std::uint32_t i = 0;; ++i) {
    if (i == max_tls_callbacks)
      image.fail("the TLS callback list has no end within " + std::to_string(max_tls_callbacks) + " entries");
    const auto callback = image.read<std::uint32_t>(list + 4 * i, "TLS callback list");
    if (callback == 0) break;
    callbacks.push_back(callback);
  }
  return callbacks;
}

bool ExportList::exports(const ImportedFunction& function) const {
  // The binary search needs names in sorted order, which read_export_list sets up; a list filled
  // another way must be sorted too.
  if (!function.by_ordinal) return std::binary_search(names.begin(), names.end(), function.name);
  // Keeps the unsigned subtraction below from wrapping. With ordinal_base 5, ordinal 7 looks at
  // slot 2, and ordinal 3 is refused here.
  if (function.ordinal < ordinal_base) return false;
  const std::uint32_t index = function.ordinal - ordinal_base;
  // A slot inside the range can still be a gap in the ordinals, with no address behind it.
  return index < ordinal_used.size() && ordinal_used[index];
}

ExportList read_export_list(const ModuleImage& image) {
  ExportList list;
  const auto found = image.export_directory();
  // The empty list returned here makes exports answer false for every function.
  if (!found) return list;
  const ExportDirectory& d = *found;
  // Both counts come from the image, so they are checked before they set the size of a read or the
  // length of a loop.
  if (d.function_count > max_export_names || d.name_count > max_export_names)
    image.fail("the export directory lists " + std::to_string(std::max(d.function_count, d.name_count)) +
               " entries; at most " + std::to_string(max_export_names));
  list.ordinal_base = d.ordinal_base;
  if (d.function_count > 0) {
    const auto addresses =
        image.read_bytes(address_of(image, d.functions), 4 * d.function_count, "export address table");
    // An ordinal counts as used when any of its entry's four bytes is non-zero. Only zero or
    // non-zero matters, so the bytes need not be put together into a number.
    for (std::uint32_t i = 0; i < d.function_count; ++i)
      list.ordinal_used.push_back((addresses[4 * i] | addresses[4 * i + 1] | addresses[4 * i + 2] |
                                   addresses[4 * i + 3]) != 0);
  }
  for (std::uint32_t i = 0; i < d.name_count; ++i) {
    const auto name_rva = image.read<std::uint32_t>(address_of(image, d.names + 4 * i), "export name table");
    list.names.push_back(image.read_text(address_of(image, name_rva), max_import_name, "export name"));
  }
  // Done once after the last name is added, so the order in the image's name table is not relied
  // on.
  std::sort(list.names.begin(), list.names.end());
  return list;
}

std::string import_name(const ImportedLibrary& library, const ImportedFunction& function) {
  std::string text = library.name;
  text += '!';
  if (function.by_ordinal) {
    text += '#';
    text += std::to_string(function.ordinal);
  } else {
    text += function.name;
  }
  return text;
}

}  // namespace gauge_host
