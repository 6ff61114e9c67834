// Which step of a module's life the host is in at each moment: one of the
// module's entries (its entry routine, a life-cycle entry, the service
// handler, a value or click callback) or one of the host's own steps. When a
// module's code never comes back, the stage names where.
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

struct StageMark {
  Stage stage = Stage::host;
  std::uint32_t number = 0;
  std::uint32_t action = 0;

  // True while the host waits for one of the module's own entries.
  bool in_module_code() const;
};

// How a module's code failed to come back (see ModuleEnd), as a worker
// records it for the process that supervises it.
enum class EndKind : std::uint32_t {
  none = 0,
  crash,           // an exception nothing handled; code and address
  stack_overflow,  // exception 0xC00000FD
  exit,            // ended the process before answering; code: its exit code
  hang,            // did not answer within the time limit
  bad_host_call,   // called a host service table entry gauges must not use
  answer_too_large,
};

// Shared between a worker and its supervisor: the worker writes it as it
// goes, the supervisor reads it once the worker has ended or been stopped.
struct WorkerStatus {
  volatile std::uint32_t stage;
  volatile std::uint32_t number;
  volatile std::uint32_t action;
  volatile std::uint32_t end;      // an EndKind the worker recorded itself
  volatile std::uint32_t code;     // exception code
  volatile std::uint32_t address;  // exception address
  volatile std::uint32_t detail;   // byte offset of a forbidden host entry
};

// Marks a span of the host's work on `module`; the mark before it comes back
// when the span ends.
class InStage {
 public:
  InStage(const std::string& module, StageMark mark);
  ~InStage();
  InStage(const InStage&) = delete;
  InStage& operator=(const InStage&) = delete;

 private:
  const std::string* previous_module_;
  StageMark previous_;
};

StageMark current_stage();
// The module whose stage is current, or null between modules.
const std::string* current_module();

// A worker copies every stage into `status`, where its supervisor reads it.
void mirror_stages_to(WorkerStatus* status);
WorkerStatus* stage_mirror();

}  // namespace gauge_host
