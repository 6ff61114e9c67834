// make bench: what each shipped module costs, on disk and at run time,
// measured side by side with an empty library of the same toolchain. A
// report, not a test: it prints figures and the targets they are held to.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "host/loading/host_services.h"
#include "host/loading/loaded_gauge.h"
#include "runtime/records.h"
#include "tests/panel/shipped_modules.h"
#include "tests/support/pe_file.h"

namespace {

using gauge_host::ElementKind;

constexpr int cycles = 300;
constexpr std::size_t overhead_target = 4096;
constexpr double cost_target = 1.10;

enum Step { load, bind, update, release, unload, step_count };
const char* const step_names[] = {"load", "bind", "update", "release", "unload"};

struct Costs {
  double seconds[step_count] = {};
  double total() const {
    double t = 0;
    for (double s : seconds) t += s;
    return t;
  }
};

double now() {
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) / frequency;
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

void module_cycle(const std::string& path, const Calls& c, Costs& costs) {
  double t = now();
  HMODULE h = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  const auto base = reinterpret_cast<std::uintptr_t>(h);
  reinterpret_cast<HostImportRecord*>(base + c.import_table)->table =
      static_cast<const HostServiceTable*>(gauge_host::HostServices::instance().table());
  double next = now();
  costs.seconds[load] += next - t;
  t = next;
  auto handler = reinterpret_cast<ServiceHandlerFn>(base + c.handler);
  auto* header = reinterpret_cast<const GaugeHeader*>(base + c.header);
  handler(header, 4, 0);
  handler(header, 6, 0);
  next = now();
  costs.seconds[bind] += next - t;
  t = next;
  double sink = 0;
  for (const auto& v : c.values) {
    reinterpret_cast<VariableRecord*>(base + v.record)->value = 42.0;
    sink += reinterpret_cast<ValueCallbackFn>(base + v.callback)(
        reinterpret_cast<const ElementHeader*>(base + v.element));
  }
  next = now();
  costs.seconds[update] += next - t + (sink == -1 ? 1 : 0);
  t = next;
  handler(header, 12, 0);
  next = now();
  costs.seconds[release] += next - t;
  t = next;
  FreeLibrary(h);
  costs.seconds[unload] += now() - t;
  gauge_host::HostServices::instance().clear();
}

// The same steps on the empty library: as many calls, doing nothing.
void empty_cycle(std::size_t value_calls, Costs& costs) {
  double t = now();
  HMODULE h = LoadLibraryExA(PANEL_EMPTY_LIBRARY, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  // Through void(*)(): an export's address carries no type of its own.
  auto service = reinterpret_cast<ServiceHandlerFn>(reinterpret_cast<void (*)()>(GetProcAddress(h, "empty_service")));
  auto value = reinterpret_cast<ValueCallbackFn>(reinterpret_cast<void (*)()>(GetProcAddress(h, "empty_value")));
  double next = now();
  costs.seconds[load] += next - t;
  t = next;
  service(nullptr, 4, 0);
  service(nullptr, 6, 0);
  next = now();
  costs.seconds[bind] += next - t;
  t = next;
  static IconElement element = {};
  double sink = 0;
  for (std::size_t i = 0; i < value_calls; ++i) {
    element.variable.value = 42.0;
    sink += value(&element.header);
  }
  next = now();
  costs.seconds[update] += next - t + (sink == -1 ? 1 : 0);
  t = next;
  service(nullptr, 12, 0);
  next = now();
  costs.seconds[release] += next - t;
  t = next;
  FreeLibrary(h);
  costs.seconds[unload] += now() - t;
}

struct FileFigures {
  std::size_t size = 0, payload = 0, imports = 0;
};

FileFigures file_figures(const std::string& path, const gauge_host::LoadedGauge& gauge) {
  FileFigures f;
  const PeFile pe = PeFile::read(path);
  f.size = pe.bytes.size();
  for (const auto& [dll, names] : pe.imports) f.imports += names.size();
  std::vector<std::uint32_t> ids;
  for (const auto* e : gauge_host::drawing_order(gauge.model())) {
    for (std::uint32_t i = 0; i < std::max<std::uint32_t>(1, e->picture_count); ++i)
      ids.push_back(e->bitmap_id + i);
  }
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  for (std::uint32_t id : ids) {
    if (auto bitmap = gauge.bitmap_resource(id)) f.payload += bitmap->size();
  }
  if (auto version = gauge.version_resource()) f.payload += version->size();
  return f;
}

}  // namespace

int main() {
  if (shipped_modules().empty()) {
    std::puts("bench: the build ships no module yet");
    return 1;
  }
  // The sound library as a running host has it: loaded already by another
  // holder, so binding takes a reference and releasing gives it back.
  SetDllDirectoryA(PANEL_SOUND_LIBRARY_DIR);
  HMODULE sound = LoadLibraryA(sound_library_name);

  std::printf("Module files (overhead = file size - bitmaps and version block; target <= %zu bytes)\n\n",
              overhead_target);
  std::printf("%-14s %9s %9s %9s %8s %s\n", "module", "file", "payload", "overhead", "imports", "");
  std::vector<Calls> calls;
  for (const ShippedModule& m : shipped_modules()) {
    const gauge_host::LoadedGauge gauge(m.path);
    calls.push_back(calls_of(gauge));
    const FileFigures f = file_figures(m.path, gauge);
    const std::size_t overhead = f.size - f.payload;
    std::printf("%-14s %9zu %9zu %9zu %8zu %s\n", m.name.c_str(), f.size, f.payload, overhead, f.imports,
                overhead <= overhead_target ? "within target" : "OVER TARGET");
  }
  gauge_host::HostServices::instance().clear();

  std::printf("\nRun time, mean of %d cycles each, module and empty library alternating (GaugeSound %s)\n",
              cycles, sound ? "loaded by the host" : "absent");
  std::printf("times in microseconds; ratio = module / empty library; target for load..unload <= %.2f\n\n",
              cost_target);
  std::printf("%-14s", "module");
  for (const char* s : step_names) std::printf(" %14s", s);
  std::printf(" %14s %s\n", "load..unload", "");
  for (std::size_t i = 0; i < shipped_modules().size(); ++i) {
    const ShippedModule& m = shipped_modules()[i];
    Costs module_costs, empty_costs;
    for (int warm = 0; warm < 10; ++warm) {
      Costs ignored;
      module_cycle(m.path, calls[i], ignored);
      empty_cycle(calls[i].values.size(), ignored);
    }
    for (int c = 0; c < cycles; ++c) {
      module_cycle(m.path, calls[i], module_costs);
      empty_cycle(calls[i].values.size(), empty_costs);
    }
    std::printf("%-14s", m.name.c_str());
    for (int s = 0; s < step_count; ++s) {
      const double us = module_costs.seconds[s] / cycles * 1e6;
      const double ratio = module_costs.seconds[s] / std::max(empty_costs.seconds[s], 1e-12);
      std::printf(" %7.1f %5.2fx", us, ratio);
    }
    const double ratio = module_costs.total() / empty_costs.total();
    std::printf(" %7.1f %5.2fx %s\n", module_costs.total() / cycles * 1e6, ratio,
                ratio <= cost_target ? "within target" : "OVER TARGET");
  }
  if (sound) FreeLibrary(sound);
  return 0;
}
