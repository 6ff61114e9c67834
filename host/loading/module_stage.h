// Which step of a module's life the host is in at each moment: one of the
// module's entries (its entry routine, a life-cycle entry, the service
// handler, a value or click callback) or one of the host's own steps. The
// host marks each step; what a module's end was and how it is told is for
// the layer that supervises modules.
#pragma once

#include <cstdint>
#include <string>

namespace gauge_host {

enum class Stage : std::uint32_t {
  host = 0,        // the host's own work between the steps below
  loading,         // the loader and the module's entry routine
  reading,         // the host reading the module's records
  startup,         // life-cycle entry init
  shutdown,        // life-cycle entry deinit
  service,         // the service handler; number: the service code
  value,           // a value callback; number: the element, in drawing order
  vertical_value,  // a slider's vertical value callback; number as above
  click,           // a click callback; number: the click area, action: the mouse bits
  drawing,         // the host drawing the gauge
  unloading,       // the loader and the entry routine at unload
};
inline constexpr Stage last_stage = Stage::unloading;

struct StageMark {
  Stage stage = Stage::host;
  std::uint32_t number = 0;
  std::uint32_t action = 0;
};

// The current mark where another process can read it (a worker's status
// block): written field by field as the host goes.
struct StageRecord {
  volatile std::uint32_t stage;
  volatile std::uint32_t number;
  volatile std::uint32_t action;
};

// The x87 and SSE control words, as the host keeps them: a module's code
// may change them (unmask exceptions, change rounding), and would change
// them for every call after it.
class FloatingPointControl {
 public:
  FloatingPointControl();
  ~FloatingPointControl();
  FloatingPointControl(const FloatingPointControl&) = delete;
  FloatingPointControl& operator=(const FloatingPointControl&) = delete;

 private:
  std::uint16_t x87_;
  std::uint32_t sse_;
};

// Marks a span of the host's work on `module`; the mark before it comes back
// when the span ends, and so do the floating-point control words.
class InStage {
 public:
  InStage(const std::string& module, StageMark mark);
  ~InStage();
  InStage(const InStage&) = delete;
  InStage& operator=(const InStage&) = delete;

 private:
  FloatingPointControl control_;
  const std::string* previous_module_;
  StageMark previous_;
};

StageMark current_stage();
// The module whose stage is current, or null between modules.
const std::string* current_module();

// Copies every mark from now on into `record`.
void mirror_stages_to(StageRecord* record);

}  // namespace gauge_host
