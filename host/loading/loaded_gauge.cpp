#include "host/loading/loaded_gauge.h"

#include <cstring>

#include "host/loading/crash_report.h"
#include "host/model/host_error.h"
#include "host/loading/host_services.h"
#include "host/loading/model_reader.h"
#include "host/loading/module_image.h"
#include "host/loading/windows_error.h"
#include "host/model/path_text.h"
#include "runtime/records.h"

namespace gauge_host {
namespace {

std::string last_error_text() { return windows_error_text(GetLastError()); }

// Writes the host's service table into every panel-table entry of ImportTable.
void fill_import_table(const ModuleImage& image, std::uint32_t import_table) {
  bool filled = false;
  for (std::uint32_t at = import_table;; at += 8) {
    const auto id = image.read<std::uint32_t>(at, "ImportTable");
    if (id == 0) break;
    image.require(at, 8, "ImportTable");
    if (at - import_table > 64 * 8) image.fail("ImportTable has no end entry");
    if (id != panel_service_table_id) continue;
    if (!image.is_writable(at + 4, 4)) image.fail("ImportTable is not in writable data");
    *reinterpret_cast<const void**>(static_cast<std::uintptr_t>(at + 4)) = HostServices::instance().table();
    filled = true;
  }
  if (!filled) image.fail("ImportTable asks for no panel service table (id " + hex(panel_service_table_id) + ")");
}

std::optional<std::vector<std::uint8_t>> resource(HMODULE module, LPCSTR type, std::uint32_t id) {
  HRSRC found = FindResourceExA(module, type, MAKEINTRESOURCEA(id), resource_language);
  if (found == nullptr) return std::nullopt;
  HGLOBAL loaded = LoadResource(module, found);
  const DWORD size = SizeofResource(module, found);
  const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (data == nullptr) return std::nullopt;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  return std::vector<std::uint8_t>(bytes, bytes + size);
}

}  // namespace

LoadedGauge::LoadedGauge(const std::string& path) : path_(path) {
  check_dll_file(path);
  // Added to the mode already set (the crash report sets more), not in place of it.
  SetErrorMode(GetErrorMode() | SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  {
    const InModule in(path_);  // the module's entry routine runs here
    module_ = LoadLibraryExW(wide_from_utf8(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  }
  if (module_ == nullptr) throw HostError(path, "the loader refused it: " + last_error_text());
  try {
    const ModuleImage image(path, base());
    const std::uint32_t linkage = image.export_address(linkage_export);
    if (linkage == 0) image.fail("exports no Linkage");
    const std::uint32_t import_table = image.export_address(import_table_export);
    if (import_table == 0) image.fail("exports no ImportTable");
    model_ = read_gauge_model(image, linkage);
    model_.module_path = path;
    model_.library_name = image.export_library_name();
    fill_import_table(image, import_table);
  } catch (...) {
    FreeLibrary(module_);
    throw;
  }
}

LoadedGauge::~LoadedGauge() {
  const InModule in(path_);
  FreeLibrary(module_);
}

void LoadedGauge::startup() const {
  const InModule in(path_);
  if (model_.init_rva != 0) reinterpret_cast<LifecycleFn>(base() + model_.init_rva)();
}

void LoadedGauge::shutdown() const {
  const InModule in(path_);
  if (model_.deinit_rva != 0) reinterpret_cast<LifecycleFn>(base() + model_.deinit_rva)();
}

void LoadedGauge::service(std::uint32_t code, std::uint32_t extra,
                          std::optional<std::uint32_t> header_address) const {
  if (model_.service_handler_rva == 0) return;
  const auto header = header_address.value_or(static_cast<std::uint32_t>(base() + model_.header_rva));
  auto handler = reinterpret_cast<ServiceHandlerFn>(base() + model_.service_handler_rva);
  const InModule in(path_);
  handler(reinterpret_cast<const GaugeHeader*>(static_cast<std::uintptr_t>(header)), code, extra);
}

namespace {
double ask(std::uintptr_t base, const ElementModel& element, const VariableModel& variable,
           std::uint32_t callback_rva, double value, const std::string& path) {
  if (callback_rva == 0) {
    throw HostError(path, "element at RVA " + hex(element.rva) + " has no value callback");
  }
  auto* record = reinterpret_cast<VariableRecord*>(base + variable.record_rva);
  record->previous = record->value;
  record->value = value;
  auto callback = reinterpret_cast<ValueCallbackFn>(base + callback_rva);
  const InModule in(path);
  return callback(reinterpret_cast<const ElementHeader*>(base + element.rva));
}
}  // namespace

double LoadedGauge::value(const ElementModel& element, double value) const {
  return ask(base(), element, element.variable, element.value_callback_rva, value, path_);
}

double LoadedGauge::vertical_value(const ElementModel& element, double value) const {
  return ask(base(), element, element.vertical_variable, element.vertical_callback_rva, value, path_);
}

std::uint32_t LoadedGauge::click(const MouseAreaModel& area, std::uint32_t first,
                                 std::uint32_t second) const {
  if (area.kind != MouseKind::click_area || area.callback_rva == 0) return 0;
  auto callback = reinterpret_cast<MouseCallbackFn>(base() + area.callback_rva);
  const InModule in(path_);
  return callback(first, second);
}

std::optional<std::vector<std::uint8_t>> LoadedGauge::bitmap_resource(std::uint32_t id) const {
  return resource(module_, MAKEINTRESOURCEA(bitmap_resource_type), id);
}

std::optional<std::vector<std::uint8_t>> LoadedGauge::version_resource() const {
  return resource(module_, MAKEINTRESOURCEA(version_resource_type), version_resource_id);
}

}  // namespace gauge_host
