#include "host/reports/image_check.h"

#include <cstdio>
#include <functional>
#include <optional>

#include "host/loading/image_imports.h"
#include "host/loading/module_bytes.h"
#include "host/loading/module_file.h"
#include "host/model/host_error.h"
#include "host/model/module_text.h"

namespace gauge_host {

namespace {

// How many missing functions of one library a finding names before it
// gives only their number.
constexpr std::size_t most_named_functions = 8;

// A name the module carries, readable in a one-line message: control
// characters as \xNN.
std::string shown(const std::string& bytes) {
  std::string text;
  for (const char c : utf8_from_module_text(bytes)) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", u);
      text += code;
    } else {
      text += c;
    }
  }
  return text;
}

// With ten missing functions the text is eight names followed by "and 2 more"; with exactly eight
// there is no such ending.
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

bool check_image_requests(const std::string& path, SystemLibraries& system,
                          const std::function<void(const Finding&)>& sink) {
  std::vector<std::uint8_t> file;
  std::optional<ModuleBytes> module;
  try {
    file = read_module_file(path);
    module.emplace(file.data(), file.size(), path);
  } catch (const HostError&) {
    return true;  // loading it names the fault
  }
  const auto fault = [&](const char* id, const std::string& text) {
    sink({Finding::Severity::fault, id, text});
  };
  bool sound = true;
  try {
    for (const ImportedLibrary& library : read_imports(module->image())) {
      const ExportList* exports = system.find(library.name);
      if (!exports) {
        fault("import-unresolved", "imports from " + shown(library.name) +
                                       ", which is not a library of the system: the module would not load");
        sound = false;
        continue;
      }
      std::vector<const ImportedFunction*> missing;
      for (const ImportedFunction& f : library.functions)
        if (!exports->exports(f)) missing.push_back(&f);
      if (!missing.empty()) {
        fault("import-unresolved", "imports " + function_list(library, missing) + ", which " + shown(library.name) +
                                       " does not export: the module would not load");
        sound = false;
      }
    }
  } catch (const HostError& error) {
    std::string text = error.what();
    if (text.starts_with(path + ": ")) text.erase(0, path.size() + 2);
    fault("import-unresolved", "the import directory cannot be read: " + text);
    sound = false;
  }
  try {
    const std::vector<std::uint32_t> callbacks = read_tls_callbacks(module->image());
    if (!callbacks.empty()) {
      fault("tls-callback", "the TLS directory names " + std::to_string(callbacks.size()) + " callback(s), first at " +
                                hex(callbacks.front()) + ": code the loader runs before the entry routine");
      sound = false;
    }
  } catch (const HostError& error) {
    std::string text = error.what();
    if (text.starts_with(path + ": ")) text.erase(0, path.size() + 2);
    fault("tls-callback", "the TLS directory cannot be read: " + text);
    sound = false;
  }
  return sound;
}

}  // namespace gauge_host
