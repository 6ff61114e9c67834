// The seccomp filter a worker under Wine puts on all its threads before its
// module's code runs: the kernel calls that would reach beyond the worker
// (another process's memory, signals to others, new native processes, new
// sockets) are refused with EPERM, for i386 and x86_64 numbers alike, since
// 32-bit code can far-jump into the 64-bit code segment; any other
// architecture's calls (x32 among them) are refused outright.
#pragma once

#include <cstdint>
#include <vector>

namespace gauge_host {

// One classic BPF instruction, as the kernel reads it.
struct FilterInstruction {
  std::uint16_t code;
  std::uint8_t jump_true;
  std::uint8_t jump_false;
  std::uint32_t operand;
};

// `own_pid`: the worker's own Linux process id, the one target its signals
// and scheduling calls may name.
std::vector<FilterInstruction> worker_system_call_filter(std::uint32_t own_pid);

}  // namespace gauge_host
