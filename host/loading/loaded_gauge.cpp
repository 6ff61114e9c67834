#include "host/loading/loaded_gauge.h"

#include <cstring>

#include "host/base/host_error.h"
#include "host/base/path_text.h"
#include "host/base/windows_error.h"
#include "host/loading/host_services.h"
#include "host/loading/model_reader.h"
#include "host/loading/module_exceptions.h"
#include "host/loading/module_file.h"
#include "host/loading/module_image.h"
#include "host/loading/module_path.h"
#include "runtime/records.h"

namespace gauge_host {
namespace {

// The loader catches an exception in a module's entry routine and only says
// the load failed; the first exception raised while loading says why.
struct LoadWatch {
  // Static because the vectored handler gets no context pointer; they also outlive the watch, so
  // the constructor can read them after its scope has closed.
  static inline bool seen = false;
  static inline std::uint32_t code = 0;
  static inline std::uint32_t address = 0;
  static inline std::uint32_t detail = 0;

  static LONG CALLBACK first_chance(EXCEPTION_POINTERS* info) {
    if (!seen && current_stage().stage == Stage::loading) {
      seen = true;
      code = static_cast<std::uint32_t>(info->ExceptionRecord->ExceptionCode);
      address = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(info->ExceptionRecord->ExceptionAddress));
      detail = info->ExceptionRecord->NumberParameters > 0
                   ? static_cast<std::uint32_t>(info->ExceptionRecord->ExceptionInformation[0])
                   : 0;
    }
    // Only observes: the search goes on, so the handlers that would have run without the watch
    // still do.
    return EXCEPTION_CONTINUE_SEARCH;
  }

  void* handler;
  // The 1 puts the handler ahead of those already registered. Only seen is reset, as the other
  // three mean something only while it is true.
  LoadWatch() : handler(AddVectoredExceptionHandler(1, &first_chance)) { seen = false; }
  ~LoadWatch() {
    if (handler != nullptr) RemoveVectoredExceptionHandler(handler);
  }
};

// Writes the host's service table into every panel-table entry of ImportTable.
void fill_import_table(const ModuleImage& image, std::uint32_t import_table) {
  bool filled = false;
  // Entries are 8 bytes, an id and then a pointer. The id is read alone first, so a terminator at
  // the very end of the image needs only its 4 bytes.
  for (std::uint32_t at = import_table;; at += 8) {
    const auto id = image.read<std::uint32_t>(at, "ImportTable");
    if (id == 0) break;
    image.require(at, 8, "ImportTable");
    // The entry at index 64 (offset 512) still passes; a nonzero id at index 65 (offset 520) is
    // refused.
    if (at - import_table > 64 * 8) image.fail("ImportTable has no end entry");
    if (id != panel_service_table_id) continue;
    if (!image.is_writable(at + 4, 4)) image.fail("ImportTable is not in writable data");
    *reinterpret_cast<const void**>(static_cast<std::uintptr_t>(at + 4)) = HostServices::instance().table();
    filled = true;
  }
  if (!filled) image.fail("ImportTable asks for no panel service table (id " + hex(panel_service_table_id) + ")");
}

// The view of the image the loader mapped at `module`, checked to be as large
// as the file says: one allocation of image memory, committed throughout.
ModuleImage mapped_image(const std::string& path, const ImageLayout& layout, HMODULE module) {
  const auto base = reinterpret_cast<std::uintptr_t>(module);
  const std::uintptr_t end = base + layout.size_of_image;
  // Steps region by region, since parts of the image with different protection show up as separate
  // regions; each must belong to the allocation that starts at base.
  for (std::uintptr_t at = base; at < end;) {
    MEMORY_BASIC_INFORMATION region = {};
    if (VirtualQuery(reinterpret_cast<const void*>(at), &region, sizeof region) != sizeof region ||
        reinterpret_cast<std::uintptr_t>(region.AllocationBase) != base || region.State != MEM_COMMIT ||
        region.Type != MEM_IMAGE) {
      throw HostError(path, "the loader mapped " + std::to_string(at - base) + " bytes of an image the file gives " +
                                std::to_string(layout.size_of_image));
    }
    at = reinterpret_cast<std::uintptr_t>(region.BaseAddress) + region.RegionSize;
  }
  return ModuleImage(path, layout, static_cast<std::uint32_t>(base), reinterpret_cast<const std::uint8_t*>(base));
}

}  // namespace

LoadedGauge::LoadedGauge(const std::string& path) : path_(path) {
  // The file's own headers, read before its code can run and change them.
  const std::vector<std::uint8_t> file = read_module_file(path);
  const ImageLayout layout = read_image_layout(file.data(), file.size(), path);
  // Added to the mode already set (the crash report sets more), not in place of it.
  SetErrorMode(GetErrorMode() | SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  DWORD error = 0;
  {
    const LoadWatch watch;
    const InStage in(path_, {Stage::loading});  // the module's entry routine runs here
    module_ = LoadLibraryExW(system_path(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    error = GetLastError();
  }
  if (module_ == nullptr) {
    if (LoadWatch::seen) throw EntryRoutineException{LoadWatch::code, LoadWatch::address, LoadWatch::detail};
    throw HostError(path, "the loader refused it: " + windows_error_text(error));
  }
  try {
    const InStage in(path_, {Stage::reading});
    image_ = std::make_unique<ModuleImage>(mapped_image(path, layout, module_));
    const ModuleImage& image = *image_;
    model_ = read_module_model(image);
    model_.module_path = path;
    fill_import_table(image, image.export_address(import_table_export));
    const auto order = drawing_order(model_);
    for (std::size_t i = 0; i < order.size(); ++i) element_numbers_[order[i]] = static_cast<std::uint32_t>(i);
  } catch (...) {
    const InStage in(path_, {Stage::unloading});
    FreeLibrary(module_);
    throw;
  }
}

LoadedGauge::~LoadedGauge() {
  const InStage in(path_, {Stage::unloading});
  FreeLibrary(module_);
}

void LoadedGauge::startup() const {
  const InStage in(path_, {Stage::startup});
  if (model_.init_rva != 0) reinterpret_cast<LifecycleFn>(base() + model_.init_rva)();
}

void LoadedGauge::shutdown() const {
  const InStage in(path_, {Stage::shutdown});
  if (model_.deinit_rva != 0) reinterpret_cast<LifecycleFn>(base() + model_.deinit_rva)();
}

std::uint32_t LoadedGauge::element_number(const ElementModel& element) const {
  const auto found = element_numbers_.find(&element);
  return found != element_numbers_.end() ? found->second : unknown_number;
}

void LoadedGauge::service(std::uint32_t code, std::uint32_t extra,
                          std::optional<std::uint32_t> header_address) const {
  if (model_.service_handler_rva == 0) return;
  // The default is an RVA made absolute; a given header_address is already absolute and is passed
  // unchanged, even 0.
  const auto header = header_address.value_or(static_cast<std::uint32_t>(base() + model_.header_rva));
  auto handler = reinterpret_cast<ServiceHandlerFn>(base() + model_.service_handler_rva);
  const InStage in(path_, {Stage::service, code});
  handler(reinterpret_cast<const GaugeHeader*>(static_cast<std::uintptr_t>(header)), code, extra);
}

double LoadedGauge::ask(const ElementModel& element, const VariableModel& variable, std::uint32_t callback_rva,
                        double value, Stage stage) const {
  // Checked before the record is touched, so a refused request leaves value and previous as they
  // were.
  if (callback_rva == 0) {
    throw HostError(path_, "element at RVA " + hex(element.rva) + " has no value callback");
  }
  auto* record = reinterpret_cast<VariableRecord*>(base() + variable.record_rva);
  // Shifts the old value before overwriting it: a record at 10 asked for 12 ends with previous 10
  // and value 12. The callback gets only the element's address, so the new value has to be in the
  // record before the call.
  record->previous = record->value;
  record->value = value;
  auto callback = reinterpret_cast<ValueCallbackFn>(base() + callback_rva);
  const InStage in(path_, {stage, element_number(element)});
  return callback(reinterpret_cast<const ElementHeader*>(base() + element.rva));
}

double LoadedGauge::value(const ElementModel& element, double value) const {
  return ask(element, element.variable, element.value_callback_rva, value, Stage::value);
}

double LoadedGauge::vertical_value(const ElementModel& element, double value) const {
  return ask(element, element.vertical_variable, element.vertical_callback_rva, value, Stage::vertical_value);
}

std::uint32_t LoadedGauge::click(const MouseAreaModel& area, std::uint32_t first, std::uint32_t second,
                                 std::uint32_t action) const {
  if (area.kind != MouseKind::click_area || area.callback_rva == 0) return 0;
  auto callback = reinterpret_cast<MouseCallbackFn>(base() + area.callback_rva);
  std::uint32_t number = unknown_number;
  const auto& areas = model_.mouse_areas;
  // An area that is an entry of model_.mouse_areas is numbered from its index, the third from 2;
  // one held elsewhere is still called, but under unknown_number.
  if (!areas.empty() && &area >= areas.data() && &area < areas.data() + areas.size())
    number = static_cast<std::uint32_t>(click_area_number(model_, static_cast<std::size_t>(&area - areas.data())));
  const InStage in(path_, {Stage::click, number, action});
  return callback(first, second);
}

std::vector<LoadedGauge::FiredEvent> LoadedGauge::events_fired(const MouseAreaModel& area,
                                                               std::uint32_t action) const {
  HostServices& services = HostServices::instance();
  std::vector<HostCall> before = services.take_calls();
  try {
    click(area, 0, 0, action);
  } catch (...) {
    // Drops whatever the click recorded before it failed, then puts the earlier calls back in
    // their order.
    services.clear();
    for (const HostCall& call : before) services.record(call);
    throw;
  }
  std::vector<FiredEvent> fired;
  // This second take also removes the click's calls, of which only the fired events are kept,
  // before the earlier ones return.
  for (const HostCall& call : services.take_calls())
    if (call.kind == HostCall::Kind::fire_event) fired.push_back({call.event_id, call.value});
  for (const HostCall& call : before) services.record(call);
  return fired;
}

}  // namespace gauge_host
