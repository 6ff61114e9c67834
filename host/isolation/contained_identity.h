// The identity a worker runs with: a restricted copy of the supervisor's own
// token at low integrity, with no privileges beyond the least, the
// administrators' group for denying only, and an identity of its own (a
// logon SID made up for this worker alone). Its process and thread are
// open to that identity only: a sibling worker, which has another, cannot
// open them, and a low-integrity worker can open neither the supervisor
// nor a file or registry key of the user for writing.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "host/isolation/handle.h"

namespace gauge_host {

class ContainedIdentity {
 public:
  // Throws HostError when the system cannot make it.
  ContainedIdentity();
  ~ContainedIdentity();
  ContainedIdentity(const ContainedIdentity&) = delete;
  ContainedIdentity& operator=(const ContainedIdentity&) = delete;

  HANDLE token() const { return token_.get(); }
  // For the worker's process and its first thread.
  SECURITY_ATTRIBUTES* objects() { return &objects_; }

 private:
  std::vector<unsigned char> own_sid_;
  Handle token_;
  PSECURITY_DESCRIPTOR descriptor_ = nullptr;
  SECURITY_ATTRIBUTES objects_ = {};
};

// Throws the HostError of a worker that cannot be started because the
// system call `what` failed.
[[noreturn]] void cannot_start_worker(const char* what);

}  // namespace gauge_host
