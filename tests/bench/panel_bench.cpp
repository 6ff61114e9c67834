// make bench: what each shipped module's code and records cost, on disk and
// at run time. Most of a module is the bitmaps the gauge needs, so each one
// is measured side by side with yardsticks linked from the same resource
// scripts in the same layout (cmake/gauge_module.ld): the resources with no
// code at all, and with only the entry routine and the four imports that
// every module must have. A third, with only the entry routine, splits what
// those two cost in a breakdown for one module. A report, not a test: it
// prints figures and the targets they are held to.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "host/loading/host_services.h"
#include "host/loading/loaded_gauge.h"
#include "runtime/module_interface.h"
#include "runtime/records.h"
#include "tests/bench/timing.h"
#include "tests/support/shipped_modules.h"
#include "tests/support/pe_file.h"

namespace {

using gauge_host::ElementKind;

constexpr int warm_up_cycles = 20;
constexpr int cycles = 500;
constexpr int breakdown_cycles = 1000;
constexpr std::size_t overhead_target = 4096;  // bytes beyond the no-code library
constexpr double load_unload_target = 1.02;    // times the yardstick's

struct Yardsticks {
  const char* module;
  const char* resources_only;  // the module's resources, no code, no entry point
  const char* entry_only;      // the same with the entry routine
  const char* least_module;    // the same with the entry routine and the four imports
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

// A library that is only loaded and unloaded.
void load_unload_cycle(const char* path, std::vector<double>* load_unload) {
  const double t0 = now();
  HMODULE h = LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  FreeLibrary(h);
  const double t1 = now();
  if (load_unload != nullptr) load_unload->push_back(t1 - t0);
}

// Runs each step once per cycle, in a new order every cycle: a library loaded
// right after another pays for what that one left behind (in the loader, the
// address space, the caches), so a fixed order would favour some over others.
// The order comes from a fixed seed: every run measures the same sequence.
void in_shuffled_cycles(const std::vector<std::function<void()>>& steps, int count, std::mt19937& order) {
  std::vector<std::size_t> turn(steps.size());
  for (int c = 0; c < count; ++c) {
    for (std::size_t i = 0; i < turn.size(); ++i) turn[i] = i;
    std::shuffle(turn.begin(), turn.end(), order);
    for (std::size_t i : turn) steps[i]();
  }
}

double us(double seconds) { return seconds * 1e6; }

std::string range_text(std::pair<double, double> r) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f-%.2f", r.first, r.second);
  return text;
}

// What other work the machine has: the spread of every figure depends on it.
void print_machine() {
  SYSTEM_INFO system = {};
  GetSystemInfo(&system);
  double one = 0, five = 0, fifteen = 0;
  FILE* f = std::fopen("Z:\\proc\\loadavg", "r");
  const bool known = f != nullptr && std::fscanf(f, "%lf %lf %lf", &one, &five, &fifteen) == 3;
  if (f != nullptr) std::fclose(f);
  if (known) {
    std::printf("Machine: %lu processors, load average %.1f %.1f %.1f (1, 5, 15 minutes)\n",
                static_cast<unsigned long>(system.dwNumberOfProcessors), one, five, fifteen);
  } else {
    std::printf("Machine: %lu processors\n", static_cast<unsigned long>(system.dwNumberOfProcessors));
  }
}

// Every yardstick must ask for its module's address: where a library lands
// changes what loading it costs, and the comparison must not measure that.
bool same_addresses(const ShippedModule& m) {
  const Yardsticks& y = *yardsticks_of(m.name);
  const std::uint32_t base = PeFile::read(m.path).image_base;
  for (const char* path : {y.resources_only, y.entry_only, y.least_module}) {
    if (PeFile::read(path).image_base != base) {
      std::printf("bench: %s does not ask for %s's address\n", path, m.name.c_str());
      return false;
    }
  }
  return true;
}

void print_file_sizes(std::vector<Calls>* calls) {
  std::printf("\nModule files against the same resources in a library with no code\n");
  std::printf("(overhead = what the code, records, imports and exports add; target <= %zu bytes)\n\n",
              overhead_target);
  std::printf("%-14s %9s %15s %9s %9s %8s\n", "module", "file", "same resources", "overhead", "sections",
              "imports");
  for (const ShippedModule& m : shipped_modules()) {
    const gauge_host::LoadedGauge gauge(m.path);
    calls->push_back(calls_of(gauge));
    const PeFile module = PeFile::read(m.path);
    const PeFile yardstick = PeFile::read(yardsticks_of(m.name)->resources_only);
    std::size_t imports = 0;
    for (const auto& [dll, names] : module.imports) imports += names.size();
    const long overhead = static_cast<long>(module.bytes.size()) - static_cast<long>(yardstick.bytes.size());
    const std::string sections = std::to_string(module.sections.size()) + " / " +
                                 std::to_string(yardstick.sections.size());
    std::printf("%-14s %9zu %15zu %9ld %9s %8zu  %s\n", m.name.c_str(), module.bytes.size(),
                yardstick.bytes.size(), overhead, sections.c_str(), imports,
                overhead <= static_cast<long>(overhead_target) ? "within target" : "OVER TARGET");
  }
  gauge_host::HostServices::instance().clear();
}

struct RunTime {
  std::string module;
  Samples samples;
  std::vector<double> no_code, least;
};

RunTime measure_module(const ShippedModule& m, const Calls& calls, std::mt19937& order) {
  const Yardsticks& y = *yardsticks_of(m.name);
  RunTime r{m.name, {}, {}, {}};
  bool warm = false;
  const std::vector<std::function<void()>> steps = {
      [&] { module_cycle(m.path, calls, warm ? &r.samples : nullptr); },
      [&] { load_unload_cycle(y.resources_only, warm ? &r.no_code : nullptr); },
      [&] { load_unload_cycle(y.least_module, warm ? &r.least : nullptr); }};
  in_shuffled_cycles(steps, warm_up_cycles, order);
  warm = true;
  in_shuffled_cycles(steps, cycles, order);
  return r;
}

void print_run_times(const std::vector<Calls>& calls, std::mt19937& order) {
  std::vector<RunTime> runs;
  for (std::size_t i = 0; i < shipped_modules().size(); ++i) {
    runs.push_back(measure_module(shipped_modules()[i], calls[i], order));
  }
  // The entry routine and the four imports are in every module, and alone
  // they take the library with no code past the target on every Wine we
  // build with; so the target is held against the library with them, one
  // reference on every run, which leaves what the module's own code and
  // records cost. The ratio to the no-code library is printed beside it.
  std::vector<double> required;
  for (const RunTime& r : runs) required.push_back(median_ratio(r.least, r.no_code));
  const double required_ratio = median(required);

  std::printf("\nRun time in microseconds, median of %d cycles per module; in every cycle the module and\n",
              cycles);
  std::printf("its two yardsticks in a new random order. load..unload is what the library costs the\n");
  std::printf("host to have: LoadLibrary with the import table filled, and FreeLibrary. bind (service\n");
  std::printf("codes 4 and 6), update (every value callback) and release (service code 12) are the\n");
  std::printf("calls in between, which a library without code has nothing to compare with.\n");
  std::printf("Yardsticks: the module's resources with no code at all; and with only the entry routine\n");
  std::printf("and the four KERNEL32 imports every module must have; both in the module's layout and\n");
  std::printf("at its address. ratio: the median of the ratios within each cycle. range: its lowest\n");
  std::printf("and highest value over five stretches of the cycles, how much the machine's other work\n");
  std::printf("moved it.\n\n");
  std::printf("%-14s %6s %6s %6s %7s %6s | %6s | %6s %6s %9s | %6s %6s %9s\n", "", "load", "bind", "update",
              "release", "unload", "load..", "no", "", "", "entry +", "", "");
  std::printf("%-14s %6s %6s %6s %7s %6s | %6s | %6s %6s %9s | %6s %6s %9s\n", "module", "", "", "", "", "",
              "unload", "code", "ratio", "range", "imp.", "ratio", "range");
  int within_least = 0, within_no_code = 0;
  for (const RunTime& r : runs) {
    const Samples& s = r.samples;
    const double ratio = median_ratio(s.load_unload, r.no_code);
    const double least_ratio = median_ratio(s.load_unload, r.least);
    within_no_code += ratio <= load_unload_target;
    within_least += least_ratio <= load_unload_target;
    const bool within = least_ratio <= load_unload_target;
    std::printf("%-14s %6.1f %6.1f %6.1f %7.1f %6.1f | %6.1f | %6.1f %5.3fx %9s | %6.1f %5.3fx %9s  %s\n",
                r.module.c_str(), us(median(s.load)), us(median(s.bind)), us(median(s.update)),
                us(median(s.release)), us(median(s.unload)), us(median(s.load_unload)), us(median(r.no_code)),
                ratio, range_text(ratio_range(s.load_unload, r.no_code)).c_str(), us(median(r.least)),
                least_ratio, range_text(ratio_range(s.load_unload, r.least)).c_str(),
                within ? "within target" : "OVER TARGET");
  }
  const int count = static_cast<int>(runs.size());
  std::printf("\nThe entry routine and the four imports alone take %.2f times the library with no code\n",
              required_ratio);
  std::printf("(median over the modules; the breakdown below shows what each costs).\n");
  std::printf("Target: load..unload <= %.2f times the entry + imports library: %d of %d modules within.\n",
              load_unload_target, within_least, count);
  std::printf("Against the library with no code: %d of %d within %.2f times it.\n", within_no_code, count,
              load_unload_target);
}

// For one module's resources, every step from no code to the module: each
// library only loaded and unloaded, all in one shuffled run.
void print_breakdown(const ShippedModule& m, std::mt19937& order) {
  const Yardsticks& y = *yardsticks_of(m.name);
  struct Step {
    const char* what;
    const char* path;
    std::vector<double> load_unload;
  };
  std::vector<Step> steps = {{"the resources alone, no code", y.resources_only, {}},
                             {"+ the entry routine, in a code section", y.entry_only, {}},
                             {"+ the four imports, with their relocations", y.least_module, {}},
                             {"+ the module's own code and records", m.path.c_str(), {}}};
  bool warm = false;
  std::vector<std::function<void()>> cycle;
  for (Step& s : steps) {
    cycle.push_back([&s, &warm] { load_unload_cycle(s.path, warm ? &s.load_unload : nullptr); });
  }
  in_shuffled_cycles(cycle, warm_up_cycles, order);
  warm = true;
  in_shuffled_cycles(cycle, breakdown_cycles, order);

  std::printf("\nWhere load..unload goes: the libraries from no code to the module %s, the same\n",
              m.name.c_str());
  std::printf("resources in each, only loaded and unloaded; median of %d cycles in random order.\n\n",
              breakdown_cycles);
  std::printf("%-44s %8s %9s %9s %9s\n", "", "us", "step us", "x no code", "range");
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const double here = median(steps[i].load_unload);
    char step_text[16] = "";
    if (i > 0) std::snprintf(step_text, sizeof step_text, "%+.1f", us(here - median(steps[i - 1].load_unload)));
    std::printf("%-44s %8.1f %9s %8.2fx %9s\n", steps[i].what, us(here), step_text,
                median_ratio(steps[i].load_unload, steps[0].load_unload),
                i == 0 ? "" : range_text(ratio_range(steps[i].load_unload, steps[0].load_unload)).c_str());
  }
}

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
    if (!same_addresses(m)) return 1;
  }
  const double start = now();
  // The sound library as a running host has it: loaded already by another
  // holder, so binding takes a reference and releasing gives it back.
  SetDllDirectoryA(PANEL_SOUND_LIBRARY_DIR);
  HMODULE sound = LoadLibraryA(sound_library_name);
  print_machine();
  std::printf("GaugeSound %s.\n", sound ? "loaded by the host" : "absent");

  std::vector<Calls> calls;
  print_file_sizes(&calls);
  std::mt19937 order(20240601);
  print_run_times(calls, order);
  print_breakdown(shipped_modules().front(), order);
  if (sound) FreeLibrary(sound);

  std::printf("\n");
  print_machine();
  std::printf("bench: %.0f s\n", now() - start);
  return 0;
}
