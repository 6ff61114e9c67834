// The host's service table as the modules see it: fire_event and
// look_up_variable at their offsets (module_interface.h), both recorded;
// every other entry is a trap that reports which entry a module called and
// stops the module's process (its argument count is unknown, so returning
// would corrupt the stack). The table is read-only: a module that writes to
// it crashes. One that makes it writable first changes it only for the
// modules after it in the same process, which the host checks for after
// each module.
#pragma once

#include <cstdint>
#include <vector>

namespace gauge_host {

struct HostCall {
  enum class Kind { fire_event, look_up_variable };
  Kind kind;
  std::uint32_t event_id = 0;        // fire_event
  std::uint32_t value = 0;           // fire_event
  std::uint32_t record_address = 0;  // look_up_variable
};

class HostServices {
 public:
  static HostServices& instance();

  // The address written into every module's ImportTable.
  const void* table() const;
  // Puts the table back as it was made, read-only, when a module changed its
  // entries or its protection (only a module in this process can); true
  // when it had to.
  bool restore_table() const;

  // Calls in order since the last clear().
  const std::vector<HostCall>& calls() const { return calls_; }
  std::vector<HostCall> take_calls();
  void clear() { calls_.clear(); }

  // What fire_event and look_up_variable answer; modules must ignore it.
  std::uint32_t answer = 0;

  void record(const HostCall& call) { calls_.push_back(call); }

 private:
  HostServices() = default;
  std::vector<HostCall> calls_;
};

}  // namespace gauge_host
