#include "host/isolation/worker_starter.h"

#include "host/isolation/closed_to_workers.h"
#include "host/isolation/contained_identity.h"

namespace gauge_host {

WorkerStarter::WorkerStarter(const WorkerLimits& limits, std::size_t total, unsigned ahead)
    : limits_(limits), total_(total), ahead_(ahead == 0 ? 1 : ahead), ready_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
  if (!ready_) cannot_start_worker("CreateEvent");
  if (total == 0) return;
  thread_ = Handle(CreateThread(closed_to_workers(), 0, &WorkerStarter::run, this, 0, nullptr));
  if (!thread_) cannot_start_worker("CreateThread");
}

WorkerStarter::~WorkerStarter() {
  {
    const std::lock_guard<std::mutex> held(lock_);
    ending_ = true;
  }
  room_.notify_all();
  // A start under way finishes; what it made is ended below.
  if (thread_) WaitForSingleObject(thread_.get(), INFINITE);
  waiting_.clear();
}

DWORD WINAPI WorkerStarter::run(void* self) {
  static_cast<WorkerStarter*>(self)->start_workers();
  return 0;
}

void WorkerStarter::start_workers() {
  std::unique_lock<std::mutex> held(lock_);
  for (;;) {
    // Idle to the end of the run once every worker is begun: the
    // supervisor keeps the same threads while its workers run.
    room_.wait(held, [this] {
      return ending_ || failure_ || (begun_ < total_ && waiting_.size() + starting_ < ahead_);
    });
    if (ending_ || failure_) return;
    ++begun_;
    ++starting_;
    held.unlock();
    std::unique_ptr<WorkerProcess> worker;
    std::exception_ptr failed;
    try {
      worker = std::make_unique<WorkerProcess>(limits_);
    } catch (...) {
      failed = std::current_exception();
    }
    held.lock();
    --starting_;
    if (failed) {
      failure_ = failed;
    } else {
      waiting_.push_back(std::move(worker));
    }
    SetEvent(ready_.get());
  }
}

std::unique_ptr<WorkerProcess> WorkerStarter::take() {
  const std::lock_guard<std::mutex> held(lock_);
  if (!waiting_.empty()) {
    std::unique_ptr<WorkerProcess> worker = std::move(waiting_.front());
    waiting_.pop_front();
    if (waiting_.empty() && !failure_) ResetEvent(ready_.get());
    room_.notify_one();
    return worker;
  }
  if (failure_) std::rethrow_exception(failure_);
  ResetEvent(ready_.get());
  return nullptr;
}

}  // namespace gauge_host
