// The block a worker and its supervisor share: the worker's host code keeps
// its stage there as it goes, and records how the module's code ended when
// it did not come back; the supervisor reads it once the worker has ended
// or been stopped. The module's code could write it too, so what it says
// only ever describes that module.
#pragma once

#include <cstdint>

#include "host/loading/module_stage.h"

namespace gauge_host {

struct WorkerStatus {
  StageRecord stage;
  volatile std::uint32_t end;      // an EndKind the worker recorded itself
  volatile std::uint32_t code;     // exception code
  volatile std::uint32_t address;  // exception address
  volatile std::uint32_t detail;   // byte offset of a forbidden host entry
};

}  // namespace gauge_host
