// Linux's own system calls, made straight to the kernel from Windows code:
// under Wine the gauge host confines its processes at the Linux level, below
// anything Wine itself offers. i386 numbers and layouts (the program is a
// 32-bit one; int $0x80 takes them in a 64-bit process too).
#pragma once

#include <cstdint>

namespace gauge_host::native {

inline long call(long number, long a = 0, long b = 0, long c = 0, long d = 0, long e = 0) {
  long result;
  asm volatile("int $0x80" : "=a"(result) : "a"(number), "b"(a), "c"(b), "d"(c), "S"(d), "D"(e) : "memory");
  return result;
}

template <class Pointer>
long address(Pointer* p) {
  return static_cast<long>(reinterpret_cast<std::uintptr_t>(p));
}

// The i386 numbers of the calls made here.
enum Number : long {
  read_call = 3,
  open_call = 5,
  close_call = 6,
  dup2_call = 63,
  prctl_call = 172,
  capset_call = 185,
  getdents64_call = 220,
  prlimit64_call = 340,
  seccomp_call = 354,
  close_range_call = 436,
  landlock_create_ruleset_call = 444,
  landlock_add_rule_call = 445,
  landlock_restrict_self_call = 446,
};

constexpr long o_rdwr = 02, o_directory = 0200000, o_cloexec = 02000000, o_path = 010000000;

// Whether the kernel refused a call (-4095 to -1 is an error number).
inline bool failed(long result) { return result < 0 && result > -4096; }

}  // namespace gauge_host::native
