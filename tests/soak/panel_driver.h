// All shipped modules loaded at once through the real loader, driven the way
// the host drives them, each step checked at once: the sound library's state
// against the ownership model, every click firing its one event, every value
// callback answering as its kind must.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "host/loading/loaded_gauge.h"
#include "tests/soak/sound_ownership_model.h"
#include "tests/support/sound_library.h"

// The fuel needles limit their value to the dial's 0..100; every other value
// callback of the panel hands the value on unchanged.
bool limits_to_dial(const std::string& module_name);
double expected_value(bool limited, double value);
// Same double, bit for bit (NaN equal to itself, -0 unlike +0).
bool same_double(double a, double b);

// SoundOwnershipModel's view of each test library kind.
SoundOwnershipModel::Library library_traits(SoundLibrary kind);

struct ValueInput {
  std::size_t element;  // index into Module::value_elements
  bool vertical;        // a slider's y record
};

class PanelDriver {
 public:
  struct Module {
    std::string name;
    std::unique_ptr<gauge_host::LoadedGauge> gauge;
    std::vector<const gauge_host::ElementModel*> value_elements;  // with a value callback
    std::vector<const gauge_host::MouseAreaModel*> click_areas;
    std::vector<std::uint32_t> click_events;  // what each area fired the first time
    bool limited = false;
  };

  // Loads every shipped module; `kind` is the sound library the modules find.
  explicit PanelDriver(SoundLibrary kind);
  ~PanelDriver();

  std::vector<Module>& modules() { return modules_; }
  const SoundOwnershipModel& model() const { return model_; }

  // Each step checks itself and returns the first discrepancy, empty if none.
  std::string service(std::size_t module, std::uint32_t code, std::uint32_t extra = 0,
                      std::optional<std::uint32_t> header_address = std::nullopt);
  std::string value(std::size_t module, ValueInput input, double value);
  std::string click(std::size_t module, std::size_t area, std::uint32_t first, std::uint32_t second);
  // Its first click area clicked and its first value asked, if it has them.
  std::string module_works(std::size_t module);
  std::string other_holder_loads();
  std::string other_holder_frees();

  // A random schedule of services 4, 6, 12 interleaved with values, clicks
  // and, if `with_other_holder`, loads and frees by a holder outside the
  // panel; runs until `service_calls` service calls were made or a step
  // fails. The result names seed, step and fault.
  std::string run_schedule(std::uint32_t seed, long service_calls, bool with_other_holder);

  // Releases every module and frees the outside holder's references; the
  // library must then be gone.
  std::string release_all();

  // The sound library's state as loaded, against the model.
  std::string check_library() const;

 private:
  SoundLibrary kind_;
  std::vector<Module> modules_;
  SoundOwnershipModel model_;
  int other_references_ = 0;
  std::vector<HMODULE> other_handles_;
};
