/*
 * Drives the shipped modules side by side in one process and compares each step with what is
 * expected of it. A service call goes to the real module, then to model_, and check_library holds
 * the loader's state and the library's counters against the model. Values are compared bit for
 * bit, clicks with the event recorded while loading. A step returns its first discrepancy as text,
 * or an empty string, so callers can chain steps and stop at a fault. Host calls are recorded in
 * one shared list, which service and click steps empty after use.
 */
#include "tests/soak/panel_driver.h"

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "host/loading/host_services.h"
#include "tests/soak/process_footprint.h"
#include "tests/support/shipped_modules.h"

using gauge_host::ElementKind;
using gauge_host::HostCall;
using gauge_host::HostServices;
using gauge_host::LoadedGauge;
using gauge_host::MouseKind;

// Goes by exact name: a further module with limiting needles has to be added here, or its clamped
// values are reported as faults.
bool limits_to_dial(const std::string& module_name) {
  return module_name == "kel_tank_port" || module_name == "kel_tank_stbd";
}

// When limited, 250 gives 100 and -5 gives 0. NaN fails both comparisons and -0.0 is not below
// 0.0, so both come back as they are.
double expected_value(bool limited, double value) {
  if (!limited) return value;
  const double upper = value > 100.0 ? 100.0 : value;
  return upper < 0.0 ? 0.0 : upper;
}

bool same_double(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The first flag says whether the library can be loaded, the second whether it has
// TerminateSounds. Missing play and stop routines change neither, so that kind counts as full.
SoundOwnershipModel::Library library_traits(SoundLibrary kind) {
  switch (kind) {
    case SoundLibrary::full:
    case SoundLibrary::without_play_stop:
      return {true, true};
    case SoundLibrary::without_terminate:
      return {true, false};
    case SoundLibrary::absent:
    case SoundLibrary::refusing_load:
    case SoundLibrary::not_a_library:
      break;
  }
  return {false, false};
}

namespace {

// 17 significant digits tell any two different finite doubles apart, so the neighbour of 100
// prints as 100.00000000000001.
std::string str(double v) {
  char text[48];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

}  // namespace

PanelDriver::PanelDriver(SoundLibrary kind)
    : kind_(kind), model_(shipped_modules().size(), library_traits(kind)) {
  // Has to come before the modules are loaded, so that they find the chosen library from the
  // start.
  use_sound_library(kind);
  HostServices::instance().clear();
  HostServices::instance().answer = 0;
  for (const ShippedModule& shipped : shipped_modules()) {
    Module m;
    m.name = shipped.name;
    m.gauge = std::make_unique<LoadedGauge>(shipped.path);
    m.limited = limits_to_dial(m.name);
    for (const auto* e : gauge_host::drawing_order(m.gauge->model())) {
      // These pointers lead into the gauge's own model. They stay valid when m is moved below,
      // because the gauge stays where it is on the heap.
      if (e->value_callback_rva != 0 || e->vertical_callback_rva != 0) m.value_elements.push_back(e);
    }
    for (const auto& area : m.gauge->model().mouse_areas) {
      if (area.kind != MouseKind::click_area || area.callback_rva == 0) continue;
      m.click_areas.push_back(&area);
      m.gauge->click(area);
      const auto calls = HostServices::instance().take_calls();
      // The trial click sets the event later clicks must repeat, at the same index as its area.
      // Anything but one host call is noted as 0.
      m.click_events.push_back(calls.size() == 1 ? calls[0].event_id : 0);
    }
    modules_.push_back(std::move(m));
  }
}

PanelDriver::~PanelDriver() {
  for (HMODULE h : other_handles_) FreeLibrary(h);
  // Cleared by hand because members are destroyed only after this body, when the DLL search folder
  // would already be reset.
  modules_.clear();
  SetDllDirectoryA(nullptr);
}

std::string PanelDriver::check_library() const {
  const bool loaded = GetModuleHandleA(sound_library_name) != nullptr;
  const int references = loader_reference_count(L"GaugeSound.dll");
  const SoundCounts counts = sound_counts();
  std::string fault;
  if (loaded != model_.loaded()) {
    // The loaded state is compared before the reference count, which means something only while
    // the library is loaded.
    fault = loaded ? "GaugeSound is loaded though no module holds a reference it took"
                   : "GaugeSound is unloaded though a module still holds its reference";
  } else if (loaded && references != model_.references()) {
    fault = "GaugeSound has " + std::to_string(references) + " references in the loader";
  } else if (counts.terminated != model_.terminate_calls()) {
    fault = "TerminateSounds was called " + std::to_string(counts.terminated) + " times, expected " +
            std::to_string(model_.terminate_calls());
  } else if (library_traits(kind_).loadable &&
             (counts.attached != model_.loads() || counts.detached != model_.unloads())) {
    fault = "GaugeSound was loaded " + std::to_string(counts.attached) + " and unloaded " +
            std::to_string(counts.detached) + " times, expected " + std::to_string(model_.loads()) + " and " +
            std::to_string(model_.unloads());
  } else if (kind_ != SoundLibrary::refusing_load && !library_traits(kind_).loadable &&
             counts.attached != 0) {
    // The refusing library is exempt, since its entry routine may run before the load fails; an
    // absent or invalid one has none to run.
    fault = "a GaugeSound library ran its entry routine";
  }
  return fault.empty() ? fault : fault + " (" + model_.describe() + ")";
}

std::string PanelDriver::service(std::size_t module, std::uint32_t code, std::uint32_t extra,
                                 std::optional<std::uint32_t> header_address) {
  modules_[module].gauge->service(code, extra, header_address);
  // The model gets neither extra nor header_address, so any effect they had on the module would
  // show up as a discrepancy.
  model_.service(module, code);
  // Look-ups of the variant handlers are their own tests' business.
  HostServices::instance().clear();
  const std::string fault = check_library();
  return fault.empty() ? fault : modules_[module].name + " service " + std::to_string(code) + ": " + fault;
}

std::string PanelDriver::value(std::size_t module, ValueInput input, double value) {
  Module& m = modules_[module];
  const auto& element = *m.value_elements[input.element];
  // An element that is no slider is asked through its ordinary callback even if vertical is set,
  // so callers may combine the two freely.
  const bool vertical = input.vertical && element.kind == ElementKind::slider;
  const double got = vertical ? m.gauge->vertical_value(element, value) : m.gauge->value(element, value);
  // A slider's axes both pass their value on; only needles of limited dials clamp.
  const double want = expected_value(m.limited && element.kind == ElementKind::needle, value);
  if (same_double(got, want)) return {};
  return m.name + " element at RVA " + std::to_string(element.rva) + (vertical ? " (y)" : "") + ": value " +
         str(value) + " came back as " + str(got) + ", expected " + str(want);
}

std::string PanelDriver::click(std::size_t module, std::size_t area, std::uint32_t first,
                               std::uint32_t second) {
  Module& m = modules_[module];
  const std::uint32_t result = m.gauge->click(*m.click_areas[area], first, second);
  // Takes everything recorded so far, so the list must be empty before the click or older calls
  // would be counted with it.
  const auto calls = HostServices::instance().take_calls();
  const std::string where = m.name + " click area " + std::to_string(area) + ": ";
  if (result != 0) return where + "returned " + std::to_string(result);
  if (calls.size() != 1 || calls[0].kind != HostCall::Kind::fire_event) {
    return where + std::to_string(calls.size()) + " host calls instead of one fire_event";
  }
  if (calls[0].event_id != m.click_events[area] || calls[0].value != 0) {
    return where + "fired " + std::to_string(calls[0].event_id) + " with value " +
           std::to_string(calls[0].value) + ", expected " + std::to_string(m.click_events[area]) + " with 0";
  }
  return {};
}

std::string PanelDriver::module_works(std::size_t module) {
  const Module& m = modules_[module];
  std::string fault;
  if (!m.click_areas.empty()) fault = click(module, 0, 0, 0);
  // 50 lies within 0..100, so it must come back unchanged from limited and unlimited elements
  // alike.
  if (fault.empty() && !m.value_elements.empty()) fault = value(module, {0, false}, 50.0);
  return fault;
}

std::string PanelDriver::other_holder_loads() {
  if (HMODULE h = LoadLibraryA(sound_library_name)) other_handles_.push_back(h);
  model_.other_holder_loads();
  const std::string fault = check_library();
  return fault.empty() ? fault : "outside holder loads: " + fault;
}

std::string PanelDriver::other_holder_frees() {
  // With nothing held this does nothing, so the random schedule may choose it at any time.
  if (other_handles_.empty()) return {};
  FreeLibrary(other_handles_.back());
  other_handles_.pop_back();
  model_.other_holder_frees();
  const std::string fault = check_library();
  return fault.empty() ? fault : "outside holder frees: " + fault;
}

std::string PanelDriver::run_schedule(std::uint32_t seed, long service_calls, bool with_other_holder) {
  std::mt19937 random(seed);
  // Gives 0 to n - 1. n must not be 0, as n - 1 would wrap round, hence the checks for empty lists
  // below.
  auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  std::uniform_real_distribution<double> values(-250.0, 250.0);
  long services = 0;
  // Only service calls count towards the end. They are 70 % of the steps, so 20000 of them take
  // about 28600 steps.
  for (long step = 0; services < service_calls; ++step) {
    const std::size_t m = pick(modules_.size());
    const Module& module = modules_[m];
    // 0-69 is a service call, 70-84 a value, 85-97 a click and 98-99 the outside holder. A module
    // without value elements passes its value rolls on to the clicks, and one without click areas
    // on to the outside holder.
    const std::size_t roll = pick(100);
    std::string fault;
    if (roll < 70) {
      const std::uint32_t codes[] = {4, 4, 6, 6, 6, 12, 12, 12};
      fault = service(m, codes[pick(std::size(codes))], static_cast<std::uint32_t>(random()));
      ++services;
    } else if (roll < 85 && !module.value_elements.empty()) {
      fault = value(m, {pick(module.value_elements.size()), pick(2) == 1}, values(random));
    } else if (roll < 98 && !module.click_areas.empty()) {
      fault = click(m, pick(module.click_areas.size()), static_cast<std::uint32_t>(random()),
                    static_cast<std::uint32_t>(random()));
    } else if (with_other_holder) {
      // Holds two outside references at most: with two held, either pick frees one.
      fault = pick(2) == 0 && other_handles_.size() < 2 ? other_holder_loads() : other_holder_frees();
    }
    if (!fault.empty())
      return "seed " + std::to_string(seed) + ", step " + std::to_string(step) + ": " + fault;
  }
  return {};
}

std::string PanelDriver::release_all() {
  while (!other_handles_.empty()) {
    if (std::string fault = other_holder_frees(); !fault.empty()) return fault;
  }
  for (std::size_t m = 0; m < modules_.size(); ++m) {
    // Unbound modules are released as well; the model sees the same call, so the counts still have
    // to agree.
    if (std::string fault = service(m, 12); !fault.empty()) return fault;
  }
  if (GetModuleHandleA(sound_library_name) != nullptr)
    return "GaugeSound is still loaded after every module released it";
  return {};
}
