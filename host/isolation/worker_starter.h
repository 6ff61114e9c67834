// Workers started ahead of need, off the supervisor's own thread. Under
// Wine, starting a process holds its caller until the new process has come
// up (some 10 to 30 ms, longer on a busy machine); done on the one thread
// that also watches the running workers, it made every run queue behind it.
// A worker is the same whatever its module until it is handed its job, so a
// few are kept ready: each started as ever (closed supervisor, identity of
// its own, job object, only its own handles), then waiting on its request
// pipe, where no module's code has run yet. One thread starts them, one at
// a time: around its fork Wine holds the new process's descriptors (its
// standard handles' and its server connection) open to inheriting, and two
// starts at once handed each other's to their workers, a module reaching
// its sibling's pipes.
#pragma once

#include <windows.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>

#include "host/isolation/handle.h"
#include "host/isolation/worker_process.h"

namespace gauge_host {

class WorkerStarter {
 public:
  // Starts at most `total` workers in all, keeping up to `ahead` ready, from
  // a thread of its own (closed to workers, as every thread of the
  // supervisor is).
  WorkerStarter(const WorkerLimits& limits, std::size_t total, unsigned ahead);
  // Stops its threads and ends the workers nobody took.
  ~WorkerStarter();
  WorkerStarter(const WorkerStarter&) = delete;
  WorkerStarter& operator=(const WorkerStarter&) = delete;

  // Signalled while a worker is ready to be taken.
  HANDLE ready() const { return ready_.get(); }
  // A ready worker, or null when none is yet. Throws the HostError of a
  // worker that could not be started.
  std::unique_ptr<WorkerProcess> take();

 private:
  static DWORD WINAPI run(void* self);
  void start_workers();

  const WorkerLimits limits_;
  const std::size_t total_;
  const unsigned ahead_;
  std::mutex lock_;
  std::condition_variable room_;  // a worker was taken, or the starter ends
  std::deque<std::unique_ptr<WorkerProcess>> waiting_;
  std::size_t begun_ = 0;      // workers started or being started
  unsigned starting_ = 0;      // being started now
  std::exception_ptr failure_;
  bool ending_ = false;
  Handle ready_;
  Handle thread_;
};

}  // namespace gauge_host
