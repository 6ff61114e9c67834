// One worker process as its supervisor starts and holds it: the gauge-host
// program started by itself in a job object of its own, with only the
// handles it needs. The answer comes back through a pipe the supervisor
// reads without blocking; the request (the job, and later the code the
// worker ends itself with) goes through its standard input.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "host/isolation/handle.h"
#include "host/isolation/worker_status.h"

namespace gauge_host {

struct WorkerLimits {
  std::uint64_t memory_bytes;  // committed memory of the worker
};

class WorkerProcess {
 public:
  // Throws HostError when the worker cannot be started.
  explicit WorkerProcess(const WorkerLimits& limits);
  ~WorkerProcess();
  WorkerProcess(const WorkerProcess&) = delete;
  WorkerProcess& operator=(const WorkerProcess&) = delete;

  HANDLE process() const { return process_.get(); }
  // Signalled when a read of the answer pipe has come back.
  HANDLE readable() const { return read_done_.get(); }

  // Sends bytes down the worker's standard input; false once it is gone.
  bool send(std::string_view bytes);
  // Starts the next read of the answer pipe unless one is under way, and
  // returns the bytes of a read that has come back (empty when none has).
  // `ended` turns true once the pipe has no writer left.
  std::string_view take_answer(bool& ended);

  // Ends the worker and everything it started, and waits (a bounded time)
  // for it to be gone.
  void stop();
  bool has_ended() const;
  // Resumes the worker's thread when something suspended it (a sibling,
  // where the system lets it open one); true when it had been.
  bool resume_if_suspended();
  DWORD exit_code() const;
  // The most memory the worker has committed so far.
  std::uint64_t memory_used() const;
  const WorkerStatus& status() const { return *status_; }

 private:
  Handle job_, process_, thread_, answer_, request_, read_done_, status_map_;
  WorkerStatus* status_ = nullptr;
  OVERLAPPED read_ = {};
  bool reading_ = false;
  char buffer_[1 << 16];
};

}  // namespace gauge_host
