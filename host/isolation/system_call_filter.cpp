#include "host/isolation/system_call_filter.h"

#include <iterator>

namespace gauge_host {
namespace {

// Classic BPF, as seccomp runs it: the instructions and what they look at.
constexpr std::uint16_t load_word = 0x20;  // BPF_LD | BPF_W | BPF_ABS
constexpr std::uint16_t jump_equal = 0x15;  // BPF_JMP | BPF_JEQ | BPF_K
constexpr std::uint16_t jump_bits = 0x45;   // BPF_JMP | BPF_JSET | BPF_K
constexpr std::uint16_t jump_at_least = 0x35;  // BPF_JMP | BPF_JGE | BPF_K
constexpr std::uint16_t jump_always = 0x05;    // BPF_JMP | BPF_JA, by a 32-bit offset
constexpr std::uint16_t give = 0x06;        // BPF_RET | BPF_K
constexpr std::uint32_t number_at = 0, arch_at = 4;
constexpr std::uint32_t low_half_of(unsigned arg) { return 16 + 8 * arg; }
constexpr std::uint32_t high_half_of(unsigned arg) { return 20 + 8 * arg; }

constexpr std::uint32_t allow = 0x7fff0000;
constexpr std::uint32_t refuse = 0x00050000 | 1;         // EPERM
constexpr std::uint32_t no_such_call = 0x00050000 | 38;  // ENOSYS: the C library falls back to clone
constexpr std::uint32_t arch_i386 = 0x40000003, arch_x86_64 = 0xc000003e;
constexpr std::uint32_t x32_calls = 0x40000000;  // x32 numbers, x86_64's architecture with this bit
constexpr long none = -1;                        // the call does not exist on that architecture
constexpr std::uint32_t self = 0xffffffff;       // stands for the worker's own pid in a value list

enum class Check {
  refuse,        // never
  no_such_call,  // answered as a kernel without the call would
  thread_only,   // clone: only with CLONE_THREAD, Wine's threads
  value_in,      // `arg` must hold one of `values`
  value_not_in,  // `arg` must hold none of `values`
};

struct Rule {
  long i386, x86_64;
  Check check;
  unsigned arg = 0;
  std::vector<std::uint32_t> values = {};
  // A second condition on another argument, for the calls that name a
  // process by a pair (which, who).
  unsigned second_arg = 0;
  std::vector<std::uint32_t> second_values = {};
};

constexpr std::uint32_t clone_thread = 0x00010000;
constexpr std::uint32_t sys_socket = 1, sys_connect = 3;  // socketcall's own numbers
constexpr std::uint32_t f_setown = 8, f_setown_ex = 15;   // SIGIO sent to a process of one's choice
constexpr std::uint32_t tiocsti = 0x5412, fiosetown = 0x8901, siocspgrp = 0x8902;
// A file's flags and attributes, which an owner sets through a descriptor
// opened only for reading.
constexpr std::uint32_t fs_ioc32_setflags = 0x40046602, fs_ioc_setflags = 0x40086602, fs_ioc_fssetxattr = 0x401c5820;

const std::vector<Rule>& rules() {
  static const std::vector<Rule> all = {
      // Another process's memory and descriptors.
      {26, 101, Check::refuse},   // ptrace
      {347, 310, Check::refuse},  // process_vm_readv
      {348, 311, Check::refuse},  // process_vm_writev
      {349, 312, Check::refuse},  // kcmp
      {434, 434, Check::refuse},  // pidfd_open
      {438, 438, Check::refuse},  // pidfd_getfd
      {440, 440, Check::refuse},  // process_madvise
      // New native processes; threads only.
      {2, 57, Check::refuse},     // fork
      {190, 58, Check::refuse},   // vfork
      {11, 59, Check::refuse},    // execve
      {358, 322, Check::refuse},  // execveat
      {120, 56, Check::thread_only},
      {435, 435, Check::no_such_call},  // clone3, whose flags sit in memory a filter cannot read
      // Signals, limits and scheduling: the worker itself only (0 names
      // the caller where the call allows it; for kill it means the group).
      {37, 62, Check::value_in, 0, {self}},    // kill
      {238, 200, Check::value_in, 0, {self}},  // tkill
      {270, 234, Check::value_in, 0, {self}},  // tgkill
      {178, 129, Check::value_in, 0, {self}},  // rt_sigqueueinfo
      {335, 297, Check::value_in, 0, {self}},  // rt_tgsigqueueinfo
      {424, 424, Check::refuse},               // pidfd_send_signal
      {340, 302, Check::value_in, 0, {0, self}},  // prlimit64 (RLIMIT_CPU ends another process)
      {241, 203, Check::value_in, 0, {0, self}},  // sched_setaffinity
      {154, 142, Check::value_in, 0, {0, self}},  // sched_setparam
      {156, 144, Check::value_in, 0, {0, self}},  // sched_setscheduler
      {351, 314, Check::value_in, 0, {0, self}},  // sched_setattr
      {97, 141, Check::value_in, 0, {0}, 1, {0, self}},  // setpriority(PRIO_PROCESS, who)
      {289, 251, Check::value_in, 0, {1}, 1, {0, self}},  // ioprio_set(IOPRIO_WHO_PROCESS, who)
      {55, 72, Check::value_not_in, 1, {f_setown, f_setown_ex}},    // fcntl
      {221, none, Check::value_not_in, 1, {f_setown, f_setown_ex}},  // fcntl64
      {54, 16, Check::value_not_in, 1, {tiocsti, fiosetown, siocspgrp, fs_ioc32_setflags, fs_ioc_setflags, fs_ioc_fssetxattr}},  // ioctl
      // No socket of its own, so no connection or datagram to one outside;
      // Wine's own connection to its server is made before this.
      {359, 41, Check::refuse},  // socket
      {362, 42, Check::refuse},  // connect
      {102, none, Check::value_not_in, 0, {sys_socket, sys_connect}},  // socketcall
      {425, 425, Check::refuse},  // io_uring_setup: its requests would pass this filter by
      // A file's metadata, which Landlock does not handle: its owner (root
      // owns the system's files) changes it without opening it for writing.
      {15, 90, Check::refuse}, {94, 91, Check::refuse},      // chmod, fchmod
      {306, 268, Check::refuse}, {452, 452, Check::refuse},  // fchmodat, fchmodat2
      {182, 92, Check::refuse}, {95, 93, Check::refuse},     // chown, fchown
      {16, 94, Check::refuse}, {298, 260, Check::refuse},    // lchown, fchownat
      {212, none, Check::refuse}, {207, none, Check::refuse}, {198, none, Check::refuse},  // the 32-bit id forms
      {30, 132, Check::refuse}, {271, 235, Check::refuse},   // utime, utimes
      {320, 280, Check::refuse}, {299, 261, Check::refuse},  // utimensat, futimesat
      {412, none, Check::refuse},                            // utimensat_time64
      {226, 188, Check::refuse}, {227, 189, Check::refuse}, {228, 190, Check::refuse},  // setxattr
      {235, 197, Check::refuse}, {236, 198, Check::refuse}, {237, 199, Check::refuse},  // removexattr
      {463, 463, Check::refuse}, {466, 466, Check::refuse},  // setxattrat, removexattrat
      {92, 76, Check::refuse}, {193, none, Check::refuse},   // truncate(64), which Landlock handles from version 3
      // The machine's own state, root's to change (a worker run as root
      // outside the sandbox drops its capabilities too).
      {88, 169, Check::refuse},                              // reboot
      {283, 246, Check::refuse},                             // kexec_load
      {none, 320, Check::refuse},                            // kexec_file_load
      {128, 175, Check::refuse},                             // init_module
      {350, 313, Check::refuse},                             // finit_module
      {129, 176, Check::refuse},                             // delete_module
      {87, 167, Check::refuse}, {115, 168, Check::refuse},   // swapon, swapoff
      {79, 164, Check::refuse}, {25, none, Check::refuse},   // settimeofday, stime
      {264, 227, Check::refuse}, {404, none, Check::refuse}, // clock_settime(64)
      {124, 159, Check::refuse}, {343, 305, Check::refuse},  // adjtimex, clock_adjtime
      {405, none, Check::refuse},                            // clock_adjtime64
      {74, 170, Check::refuse}, {121, 171, Check::refuse},   // sethostname, setdomainname
      {51, 163, Check::refuse},                              // acct
      {110, 172, Check::refuse}, {101, 173, Check::refuse},  // iopl, ioperm
      {103, 103, Check::refuse},                             // syslog
      {131, 179, Check::refuse},                             // quotactl
      {357, 321, Check::refuse},                             // bpf
      {286, 248, Check::refuse}, {287, 249, Check::refuse},  // add_key, request_key
      {288, 250, Check::refuse},                             // keyctl: the user's keyrings
      {21, 165, Check::refuse}, {52, 166, Check::refuse},    // mount, umount2
      {217, 155, Check::refuse}, {61, 161, Check::refuse},   // pivot_root, chroot
      {428, 428, Check::refuse}, {429, 429, Check::refuse},  // open_tree, move_mount
      {430, 430, Check::refuse}, {431, 431, Check::refuse},  // fsopen, fsconfig
      {432, 432, Check::refuse}, {433, 433, Check::refuse},  // fsmount, fspick
      {310, 272, Check::refuse}, {346, 308, Check::refuse},  // unshare, setns
  };
  return all;
}

class Program {
 public:
  explicit Program(std::uint32_t own_pid) : own_pid_(own_pid) {}

  void add(std::uint16_t code, std::uint32_t operand, std::uint8_t jump_true = 0, std::uint8_t jump_false = 0) {
    instructions_.push_back({code, jump_true, jump_false, operand});
  }
  std::size_t size() const { return instructions_.size(); }
  std::vector<FilterInstruction> take() { return std::move(instructions_); }

  // A condition on one argument: goes on past it when it holds, otherwise
  // refuses. An argument is 64 bits wide to the filter; a pid is not.
  void condition(unsigned arg, const std::vector<std::uint32_t>& values, bool wanted) {
    if (wanted) {
      add(load_word, high_half_of(arg));
      add(jump_equal, 0, 1, 0);
      add(give, refuse);
    }
    add(load_word, low_half_of(arg));
    const auto count = static_cast<std::uint8_t>(values.size());
    for (std::uint8_t i = 0; i < count; ++i) {
      const std::uint32_t value = values[i] == self ? own_pid_ : values[i];
      // A match jumps past the list: on to the refusal for an unwanted
      // value, past it for a wanted one.
      add(jump_equal, value, static_cast<std::uint8_t>(count - i), 0);
    }
    if (!wanted) add(jump_always, 1);  // no match: past the refusal
    add(give, refuse);
  }

  void rule_body(const Rule& rule) {
    switch (rule.check) {
      case Check::refuse: add(give, refuse); return;
      case Check::no_such_call: add(give, no_such_call); return;
      case Check::thread_only:
        add(load_word, low_half_of(0));
        add(jump_bits, clone_thread, 0, 1);
        add(give, allow);
        add(give, refuse);
        return;
      case Check::value_in:
      case Check::value_not_in:
        condition(rule.arg, rule.values, rule.check == Check::value_in);
        if (!rule.second_values.empty()) condition(rule.second_arg, rule.second_values, true);
        add(give, allow);
        return;
    }
  }

  // One architecture's calls: each rule where its number matches, else
  // allowed.
  void section(bool x86_64) {
    add(load_word, number_at);
    if (x86_64) {
      add(jump_at_least, x32_calls, 0, 1);
      add(give, refuse);
    }
    for (const Rule& rule : rules()) {
      const long number = x86_64 ? rule.x86_64 : rule.i386;
      if (number == none) continue;
      Program body(own_pid_);
      body.rule_body(rule);
      const auto length = static_cast<std::uint8_t>(body.size());
      add(jump_equal, static_cast<std::uint32_t>(number), 0, length);
      for (const FilterInstruction& i : body.instructions_) instructions_.push_back(i);
    }
    add(give, allow);
  }

 private:
  std::uint32_t own_pid_;
  std::vector<FilterInstruction> instructions_;
};

}  // namespace

std::vector<FilterInstruction> worker_system_call_filter(std::uint32_t own_pid) {
  Program i386(own_pid), x86_64(own_pid);
  i386.section(false);
  x86_64.section(true);
  // The two sections may be longer than a conditional jump reaches.
  Program program(own_pid);
  program.add(load_word, arch_at);
  program.add(jump_equal, arch_i386, 2, 0);
  program.add(jump_equal, arch_x86_64, 2, 0);
  program.add(give, refuse);
  program.add(jump_always, 1);
  program.add(jump_always, static_cast<std::uint32_t>(i386.size()));
  std::vector<FilterInstruction> all = program.take();
  for (const FilterInstruction& i : i386.take()) all.push_back(i);
  for (const FilterInstruction& i : x86_64.take()) all.push_back(i);
  return all;
}

}  // namespace gauge_host
