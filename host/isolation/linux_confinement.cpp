#include "host/isolation/linux_confinement.h"

#include <windows.h>

#include <cstring>

#include "host/base/machine_path.h"
#include "host/isolation/linux_calls.h"
#include "host/isolation/system_call_filter.h"

namespace gauge_host {
namespace {

using native::address;
using native::call;
using native::failed;

constexpr long pr_set_dumpable = 4, pr_set_no_new_privs = 38;
constexpr long close_range_cloexec = 4;
constexpr long rlimit_data = 2;

// Landlock's interface (linux/landlock.h), as far as it is used here.
constexpr long landlock_version_flag = 1, landlock_rule_path_beneath = 1;
constexpr std::uint64_t fs_execute = 1 << 0, fs_write_file = 1 << 1, fs_remove_dir = 1 << 4,
                        fs_remove_file = 1 << 5, fs_make_char = 1 << 6, fs_make_dir = 1 << 7,
                        fs_make_reg = 1 << 8, fs_make_sock = 1 << 9, fs_make_fifo = 1 << 10,
                        fs_make_block = 1 << 11, fs_make_sym = 1 << 12, fs_refer = 1 << 13,
                        fs_truncate = 1 << 14, fs_resolve_unix = 1 << 16;
constexpr std::uint64_t net_bind_tcp = 1, net_connect_tcp = 2;
constexpr std::uint64_t scope_abstract_unix_socket = 1, scope_signal = 2;
constexpr long restrict_self_tsync = 8;

struct RulesetAttr {
  std::uint64_t handled_access_fs;
  std::uint64_t handled_access_net;  // version 4 on
  std::uint64_t scoped;              // version 6 on
};

#pragma pack(push, 1)
struct PathBeneathAttr {
  std::uint64_t allowed_access;
  std::int32_t parent_fd;
};
#pragma pack(pop)

struct Rlimit64 {
  std::uint64_t current, most;
};

struct FilterProgram {
  std::uint16_t length;
  const FilterInstruction* instructions;
};

std::string error_text(const char* what, long result) { return std::string(what) + " (error " + std::to_string(-result) + ")"; }

// The Landlock version the kernel offers; 0 for none.
int landlock_version() {
  const long version = call(native::landlock_create_ruleset_call, 0, 0, landlock_version_flag);
  return failed(version) ? 0 : static_cast<int>(version);
}

// The process's threads now, from /proc/self/task.
int thread_count() {
  const long directory = call(native::open_call, address("/proc/self/task"), native::o_directory | native::o_cloexec);
  if (failed(directory)) return -1;
  int count = 0;
  alignas(8) char entries[4096];
  for (;;) {
    const long got = call(native::getdents64_call, directory, address(entries), sizeof entries);
    if (got <= 0) break;
    for (long at = 0; at < got;) {
      std::uint16_t length = 0;
      std::memcpy(&length, entries + at + 16, sizeof length);
      if (entries[at + 19] != '.') ++count;
      at += length;
    }
  }
  call(native::close_call, directory);
  return count;
}

// Landlock: every kind of writing handled, /dev/null alone allowed it; from
// version 6 signals and abstract sockets scoped to the worker's own domain;
// from version 9 no connection to a socket file made outside it. Processes
// outside the domain are beyond its ptrace from version 1 on: their memory,
// descriptors and /proc files.
std::string restrict_with_landlock() {
  const int version = landlock_version();
  if (version < 1) return "Landlock, which this kernel does not offer";
  RulesetAttr ruleset = {};
  ruleset.handled_access_fs = fs_execute | fs_write_file | fs_remove_dir | fs_remove_file | fs_make_char |
                              fs_make_dir | fs_make_reg | fs_make_sock | fs_make_fifo | fs_make_block | fs_make_sym;
  if (version >= 2) ruleset.handled_access_fs |= fs_refer;
  if (version >= 3) ruleset.handled_access_fs |= fs_truncate;
  if (version >= 9) ruleset.handled_access_fs |= fs_resolve_unix;
  if (version >= 4) ruleset.handled_access_net = net_bind_tcp | net_connect_tcp;
  if (version >= 6) ruleset.scoped = scope_abstract_unix_socket | scope_signal;
  const long fd = call(native::landlock_create_ruleset_call, address(&ruleset), sizeof ruleset, 0);
  if (failed(fd)) return error_text("a Landlock ruleset", fd);
  std::string missing;
  const long null_device = call(native::open_call, address("/dev/null"), native::o_path | native::o_cloexec);
  PathBeneathAttr writable = {fs_write_file | (version >= 3 ? fs_truncate : 0), static_cast<std::int32_t>(null_device)};
  const long added = failed(null_device) ? null_device
                                         : call(native::landlock_add_rule_call, fd, landlock_rule_path_beneath,
                                                address(&writable), 0);
  if (failed(added)) missing = error_text("a Landlock rule for /dev/null", added);
  if (!failed(null_device)) call(native::close_call, null_device);
  // Before version 8 only the calling thread is restricted (and the threads
  // it starts later): enough while it is the process's only one.
  const bool all_threads = version >= 8;
  if (missing.empty() && !all_threads && thread_count() != 1)
    missing = "Landlock on every thread (this kernel restricts the calling one only, and the worker has more)";
  if (missing.empty()) {
    const long restricted = call(native::landlock_restrict_self_call, fd, all_threads ? restrict_self_tsync : 0);
    if (failed(restricted)) missing = error_text("Landlock's restriction", restricted);
  }
  call(native::close_call, fd);
  return missing;
}

std::string filter_system_calls() {
  const std::vector<FilterInstruction> filter =
      worker_system_call_filter(static_cast<std::uint32_t>(call(20 /* getpid */)));
  const FilterProgram program = {static_cast<std::uint16_t>(filter.size()), filter.data()};
  // All threads at once, Wine's too; a thread id back means one could not be.
  const long result = call(native::seccomp_call, 1 /* SECCOMP_SET_MODE_FILTER */, 1 /* SECCOMP_FILTER_FLAG_TSYNC */,
                           address(&program));
  if (result != 0) return error_text("the system call filter", result > 0 ? -1 : result);
  return {};
}

// Its standard descriptors: Wine hands a worker the launcher's own standard
// error as its fd 2 whatever its Windows handles are, so a raw write there
// would print on the user's terminal.
std::string standard_descriptors_to_null() {
  const long null_device = call(native::open_call, address("/dev/null"), native::o_rdwr | native::o_cloexec);
  if (failed(null_device)) return error_text("/dev/null", null_device);
  for (long fd = 0; fd <= 2; ++fd) {
    const long made = call(native::dup2_call, null_device, fd);
    if (failed(made)) return error_text("/dev/null as a standard descriptor", made);
  }
  call(native::close_call, null_device);
  return {};
}

// Root outside the sandbox holds every capability: none is left to the
// worker's thread (its only one, as Landlock's needs too), so none to the
// threads it starts, and no_new_privs keeps them from coming back.
std::string drop_capabilities() {
  struct Header {
    std::uint32_t version = 0x20080522;  // _LINUX_CAPABILITY_VERSION_3
    std::int32_t pid = 0;
  } header;
  struct Sets {
    std::uint32_t effective = 0, permitted = 0, inheritable = 0;
  } none[2];
  const long result = call(native::capset_call, address(&header), address(none));
  if (failed(result)) return error_text("dropping its capabilities", result);
  return {};
}

// RLIMIT_DATA counts private writable memory, Windows commits as well as a
// native mmap; RLIMIT_AS would count the address space Wine reserves.
std::string bound_memory(std::uint64_t bytes) {
  const Rlimit64 limit = {bytes, bytes};
  const long result = call(native::prlimit64_call, 0, rlimit_data, address(&limit), 0);
  if (failed(result)) return error_text("a memory limit", result);
  return {};
}

}  // namespace

void keep_supervisor_out_of_reach() {
  if (!under_wine()) return;
  call(native::prctl_call, pr_set_dumpable, 0);
  // Wine marks its own descriptors close-on-exec and hands a new process
  // what it needs itself; whatever else is open came from the launcher.
  call(native::close_range_call, 3, ~0L, close_range_cloexec);
}

std::string confine_worker(std::uint64_t memory_bytes) {
  if (!under_wine()) return {};
  std::string missing = standard_descriptors_to_null();
  const auto also = [&missing](const std::string& more) {
    if (more.empty()) return;
    missing += (missing.empty() ? "" : ", ") + more;
  };
  also(bound_memory(memory_bytes));
  const long no_new_privileges = call(native::prctl_call, pr_set_no_new_privs, 1, 0, 0);
  if (failed(no_new_privileges)) {
    also(error_text("no_new_privs", no_new_privileges));
    return missing;
  }
  also(restrict_with_landlock());
  also(drop_capabilities());
  also(filter_system_calls());
  const long dumpable = call(native::prctl_call, pr_set_dumpable, 0);
  if (failed(dumpable)) also(error_text("a non-dumpable process", dumpable));
  return missing;
}

}  // namespace gauge_host
