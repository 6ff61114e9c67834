// make bench: what each shipped module's code and records cost, on disk and
// at run time. Most of a module is the bitmaps the gauge needs, so each one
// is measured side by side with its yardstick: a library of the same
// toolchain holding the same resources and no code at all. A second library
// with only the entry routine and the imports that every module must have
// shows how much of the difference those alone make. A report, not a test:
// it prints figures and the targets they are held to.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "host/loading/host_services.h"
#include "host/loading/loaded_gauge.h"
#include "runtime/module_interface.h"
#include "runtime/records.h"
#include "tests/panel/bench/timing.h"
#include "tests/panel/shipped_modules.h"
#include "tests/support/pe_file.h"

namespace {

using gauge_host::ElementKind;

constexpr int warm_up_cycles = 20;
constexpr int cycles = 500;
constexpr std::size_t overhead_target = 4096;  // bytes beyond the yardstick
constexpr double load_unload_target = 1.05;    // times the yardstick's

struct Yardsticks {
  const char* module;
  const char* resources_only;  // the module's resources, no code, no entry point
  const char* least_module;    // the same with the entry routine and imports
};
const Yardsticks yardsticks[] = {
#include "yardsticks.inc"
};

const Yardsticks* yardsticks_of(const std::string& module) {
  for (const Yardsticks& y : yardsticks) {
    if (module == y.module) return &y;
  }
  return nullptr;
}

// What the host calls in one module, as offsets from its base.
struct Calls {
  std::uint32_t import_table = 0;
  std::uint32_t header = 0;
  std::uint32_t handler = 0;
  struct Value {
    std::uint32_t element, record, callback;
  };
  std::vector<Value> values;
};

Calls calls_of(const gauge_host::LoadedGauge& gauge) {
  Calls c;
  const auto& m = gauge.model();
  c.import_table = static_cast<std::uint32_t>(
      reinterpret_cast<std::uintptr_t>(GetProcAddress(gauge.handle(), "ImportTable")) - gauge.base());
  c.header = m.header_rva;
  c.handler = m.service_handler_rva;
  for (const auto* e : gauge_host::drawing_order(m)) {
    if (e->value_callback_rva) c.values.push_back({e->rva, e->variable.record_rva, e->value_callback_rva});
    if (e->kind == ElementKind::slider && e->vertical_callback_rva) {
      c.values.push_back({e->rva, e->vertical_variable.record_rva, e->vertical_callback_rva});
    }
  }
  return c;
}

// Seconds per step of the host's life with a module, one sample per cycle.
struct Samples {
  std::vector<double> load, bind, update, release, unload, load_unload;
};

// Load (with the import table filled), bind (service codes 4 and 6), one
// update of every value callback, release (service code 12), unload.
void module_cycle(const std::string& path, const Calls& c, Samples* samples) {
  const double t0 = now();
  HMODULE h = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  const auto base = reinterpret_cast<std::uintptr_t>(h);
  reinterpret_cast<HostImportRecord*>(base + c.import_table)->table =
      static_cast<const HostServiceTable*>(gauge_host::HostServices::instance().table());
  const double t1 = now();
  auto handler = reinterpret_cast<ServiceHandlerFn>(base + c.handler);
  auto* header = reinterpret_cast<const GaugeHeader*>(base + c.header);
  handler(header, service_bind, 0);
  handler(header, service_update, 0);
  const double t2 = now();
  double sink = 0;
  for (const auto& v : c.values) {
    reinterpret_cast<VariableRecord*>(base + v.record)->value = 42.0;
    sink += reinterpret_cast<ValueCallbackFn>(base + v.callback)(
        reinterpret_cast<const ElementHeader*>(base + v.element));
  }
  const double t3 = now() + (sink == -1 ? 1 : 0);
  handler(header, service_release, 0);
  const double t4 = now();
  FreeLibrary(h);
  const double t5 = now();
  gauge_host::HostServices::instance().clear();
  if (samples == nullptr) return;
  samples->load.push_back(t1 - t0);
  samples->bind.push_back(t2 - t1);
  samples->update.push_back(t3 - t2);
  samples->release.push_back(t4 - t3);
  samples->unload.push_back(t5 - t4);
  samples->load_unload.push_back((t1 - t0) + (t5 - t4));
}

// A yardstick has nothing to call: load and unload only.
void yardstick_cycle(const char* path, std::vector<double>* load_unload) {
  const double t0 = now();
  HMODULE h = LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  FreeLibrary(h);
  const double t1 = now();
  if (load_unload != nullptr) load_unload->push_back(t1 - t0);
}

double us(double seconds) { return seconds * 1e6; }

}  // namespace

int main() {
  if (shipped_modules().empty()) {
    std::puts("bench: the build ships no module yet");
    return 1;
  }
  for (const ShippedModule& m : shipped_modules()) {
    if (yardsticks_of(m.name) == nullptr) {
      std::printf("bench: %s has no resources-only library to be measured against\n", m.name.c_str());
      return 1;
    }
  }
  // The sound library as a running host has it: loaded already by another
  // holder, so binding takes a reference and releasing gives it back.
  SetDllDirectoryA(PANEL_SOUND_LIBRARY_DIR);
  HMODULE sound = LoadLibraryA(sound_library_name);

  std::printf("Module files against the same resources in a library with no code\n");
  std::printf("(overhead = what the code, records, imports and exports add; target <= %zu bytes)\n\n",
              overhead_target);
  std::printf("%-14s %9s %15s %9s %8s\n", "module", "file", "same resources", "overhead", "imports");
  std::vector<Calls> calls;
  for (const ShippedModule& m : shipped_modules()) {
    const gauge_host::LoadedGauge gauge(m.path);
    calls.push_back(calls_of(gauge));
    const PeFile module = PeFile::read(m.path);
    const PeFile yardstick = PeFile::read(yardsticks_of(m.name)->resources_only);
    std::size_t imports = 0;
    for (const auto& [dll, names] : module.imports) imports += names.size();
    const long overhead = static_cast<long>(module.bytes.size()) - static_cast<long>(yardstick.bytes.size());
    std::printf("%-14s %9zu %15zu %9ld %8zu  %s\n", m.name.c_str(), module.bytes.size(), yardstick.bytes.size(),
                overhead, imports,
                overhead <= static_cast<long>(overhead_target) ? "within target" : "OVER TARGET");
  }
  gauge_host::HostServices::instance().clear();

  std::printf("\nRun time: median of %d cycles, each module and its two yardsticks in turn (GaugeSound\n", cycles);
  std::printf("%s). Microseconds. load..unload is what the library costs the host to have:\n",
              sound ? "loaded by the host" : "absent");
  std::printf("LoadLibrary with the import table filled, and FreeLibrary. bind, update and release\n");
  std::printf("are the calls in between, for which a library without code has no counterpart.\n");
  std::printf("Yardsticks: the same resources with no code at all; and with only the entry\n");
  std::printf("routine and the four KERNEL32 imports that every module must have.\n");
  std::printf("Target: load..unload <= %.2f times the no-code library's.\n\n", load_unload_target);
  std::printf("%-14s %7s %7s %7s %7s %7s | %7s | %7s %6s | %7s %6s\n", "", "load", "bind", "update", "release",
              "unload", "load..", "no code", "", "entry +", "");
  std::printf("%-14s %7s %7s %7s %7s %7s | %7s | %7s %6s | %7s %6s\n", "module", "", "", "", "", "", "unload",
              "", "ratio", "imports", "ratio");
  for (std::size_t i = 0; i < shipped_modules().size(); ++i) {
    const ShippedModule& m = shipped_modules()[i];
    const Yardsticks& y = *yardsticks_of(m.name);
    for (int c = 0; c < warm_up_cycles; ++c) {
      module_cycle(m.path, calls[i], nullptr);
      yardstick_cycle(y.resources_only, nullptr);
      yardstick_cycle(y.least_module, nullptr);
    }
    Samples samples;
    std::vector<double> no_code, least;
    for (int c = 0; c < cycles; ++c) {
      module_cycle(m.path, calls[i], &samples);
      yardstick_cycle(y.resources_only, &no_code);
      yardstick_cycle(y.least_module, &least);
    }
    const double own = median(samples.load_unload);
    const double ratio = own / std::max(median(no_code), 1e-12);
    const double least_ratio = own / std::max(median(least), 1e-12);
    std::printf("%-14s %7.1f %7.1f %7.1f %7.1f %7.1f | %7.1f | %7.1f %5.2fx | %7.1f %5.2fx  %s\n", m.name.c_str(),
                us(median(samples.load)), us(median(samples.bind)), us(median(samples.update)),
                us(median(samples.release)), us(median(samples.unload)), us(own), us(median(no_code)), ratio,
                us(median(least)), least_ratio, ratio <= load_unload_target ? "within target" : "OVER TARGET");
  }
  if (sound) FreeLibrary(sound);
  return 0;
}
