#include "host/check/image_check.h"

#include "host/base/host_error.h"
#include "host/base/module_text.h"
#include "host/loading/image_imports.h"

namespace gauge_host {

namespace {

// How many missing functions of one library a finding names before it
// gives only their number.
constexpr std::size_t most_named_functions = 8;

// A name the module carries, in the host's text (printing escapes it).
std::string shown(const std::string& bytes) { return utf8_from_module_text(bytes); }

std::string function_list(const ImportedLibrary& library, const std::vector<const ImportedFunction*>& functions) {
  std::string text;
  for (std::size_t i = 0; i < functions.size() && i < most_named_functions; ++i) {
    if (i > 0) text += ", ";
    text += shown(import_name(library, *functions[i]));
  }
  if (functions.size() > most_named_functions)
    text += " and " + std::to_string(functions.size() - most_named_functions) + " more";
  return text;
}

}  // namespace

bool check_image_requests(const ModuleImage& image, SystemLibraries& system, const FindingSink& sink) {
  const std::string& path = image.path();
  bool sound = true;
  try {
    for (const ImportedLibrary& library : read_imports(image)) {
      const ExportList* exports = system.find(library.name);
      if (!exports) {
        sink({FindingId::import_unresolved, "imports from " + shown(library.name) +
                                                ", which is not a library of the system: the module would not load"});
        sound = false;
        continue;
      }
      std::vector<const ImportedFunction*> missing;
      for (const ImportedFunction& f : library.functions)
        if (!exports->exports(f)) missing.push_back(&f);
      if (!missing.empty()) {
        sink({FindingId::import_unresolved, "imports " + function_list(library, missing) + ", which " +
                                                shown(library.name) + " does not export: the module would not load"});
        sound = false;
      }
    }
  } catch (const HostError& error) {
    sink({FindingId::import_unresolved, "the import directory cannot be read: " + error.text_without(path)});
    sound = false;
  }
  try {
    const std::vector<std::uint32_t> callbacks = read_tls_callbacks(image);
    if (!callbacks.empty()) {
      sink({FindingId::tls_callback, "the TLS directory names " + std::to_string(callbacks.size()) +
                                         " callback(s), first at " + hex(callbacks.front()) +
                                         ": code the loader runs before the entry routine"});
      sound = false;
    }
  } catch (const HostError& error) {
    sink({FindingId::tls_callback, "the TLS directory cannot be read: " + error.text_without(path)});
    sound = false;
  }
  return sound;
}

}  // namespace gauge_host
