// The module reader on an image given as file bytes, laid out as the loader
// maps it: every record, export and resource it follows, and every bitmap
// the elements name, decoded; and what the image asks of the loader (its
// imports, TLS callbacks and export list), as check reads it; and check's
// record checks over it, as the supervisor makes them from a module's file.
// Anything it refuses is a HostError.
#include <cstdint>
#include <cstdlib>

#include "host/base/host_error.h"
#include "host/check/record_check.h"
#include "host/draw/picture.h"
#include "host/loading/image_imports.h"
#include "host/loading/model_reader.h"
#include "host/loading/module_bytes.h"
#include "host/loading/module_resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const gauge_host::ModuleBytes module(data, size, "module.gau");
    // Each reader on its own: one refusing the image must not hide the others.
    const auto refused = [](const gauge_host::HostError& error) {
      if (error.fault().empty()) std::abort();
    };
    try {
      std::size_t functions = 0;
      for (const auto& library : gauge_host::read_imports(module.image())) functions += library.functions.size();
      if (functions > gauge_host::max_imported_functions) std::abort();
    } catch (const gauge_host::HostError& error) {
      refused(error);
    }
    try {
      if (gauge_host::read_tls_callbacks(module.image()).size() > gauge_host::max_tls_callbacks) std::abort();
    } catch (const gauge_host::HostError& error) {
      refused(error);
    }
    try {
      const gauge_host::ExportList exports = gauge_host::read_export_list(module.image());
      (void)exports.exports({false, 0, "Linkage"});
      (void)exports.exports({true, 1, {}});
    } catch (const gauge_host::HostError& error) {
      refused(error);
    }
    const gauge_host::GaugeModel model = module.model();
    std::size_t elements = 0;
    for (const gauge_host::ElementModel* e : gauge_host::drawing_order(model)) {
      if (++elements > gauge_host::max_elements) std::abort();
      for (const std::uint32_t id : gauge_host::bitmap_ids(*e)) {
        const auto bytes = gauge_host::find_resource(module.image(), bitmap_resource_type, id);
        if (!bytes) continue;
        try {
          (void)gauge_host::decode_picture(*bytes, "module.gau", id);
        } catch (const gauge_host::HostError&) {
        }
      }
    }
    (void)gauge_host::find_resource(module.image(), version_resource_type, version_resource_id);
    // Only findings of the file, each with its words.
    (void)gauge_host::check_records(module, [](const gauge_host::Finding& f) {
      if (gauge_host::made_by_running(f.id) || f.text.empty()) std::abort();
    });
  } catch (const gauge_host::HostError& error) {
    if (error.fault().empty()) std::abort();
  }
  return 0;
}
