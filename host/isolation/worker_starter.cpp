#include "host/isolation/worker_starter.h"

#include <utility>

#include "host/isolation/closed_to_workers.h"
#include "host/isolation/contained_identity.h"

namespace gauge_host {

WorkerStarter::WorkerStarter(const WorkerLimits& limits, std::size_t total, unsigned ahead)
    : limits_(limits), total_(total), ahead_(ahead == 0 ? 1 : ahead), ready_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
  if (!ready_) cannot_start_worker("CreateEvent");
  if (total == 0) return;
  if (total > 1) {
    preparer_ = Handle(CreateThread(closed_to_workers(), 0, &WorkerStarter::run_preparer, this, 0, nullptr));
    if (!preparer_) cannot_start_worker("CreateThread");
  }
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
  {
    const std::lock_guard<std::mutex> held(parts_lock_);
    stopping_ = true;
  }
  parts_asked_.notify_all();
  if (preparer_) WaitForSingleObject(preparer_.get(), INFINITE);
  waiting_.clear();
}

DWORD WINAPI WorkerStarter::run(void* self) {
  static_cast<WorkerStarter*>(self)->start_workers();
  return 0;
}

DWORD WINAPI WorkerStarter::run_preparer(void* self) {
  static_cast<WorkerStarter*>(self)->prepare_parts();
  return 0;
}

void WorkerStarter::prepare_parts() {
  std::unique_lock<std::mutex> held(parts_lock_);
  for (;;) {
    parts_asked_.wait(held, [this] { return stopping_ || (asked_ && !prepared_ && !parts_failure_); });
    if (stopping_) return;
    held.unlock();
    std::unique_ptr<WorkerParts> made;
    std::exception_ptr failed;
    try {
      made = std::make_unique<WorkerParts>(limits_);
    } catch (...) {
      failed = std::current_exception();
    }
    held.lock();
    prepared_ = std::move(made);
    parts_failure_ = failed;
    parts_made_.notify_all();
  }
}

void WorkerStarter::ask_for_parts() {
  if (!preparer_) return;
  {
    const std::lock_guard<std::mutex> held(parts_lock_);
    asked_ = true;
  }
  parts_asked_.notify_all();
}

std::unique_ptr<WorkerParts> WorkerStarter::take_parts() {
  {
    std::unique_lock<std::mutex> held(parts_lock_);
    if (asked_) {
      parts_made_.wait(held, [this] { return prepared_ || parts_failure_; });
      asked_ = false;
      if (parts_failure_) std::rethrow_exception(std::exchange(parts_failure_, nullptr));
      return std::move(prepared_);
    }
  }
  return std::make_unique<WorkerParts>(limits_);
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
    const bool more = begun_ < total_;
    held.unlock();
    std::unique_ptr<WorkerProcess> worker;
    std::exception_ptr failed;
    try {
      std::unique_ptr<WorkerParts> parts = take_parts();
      // The next worker's, made while Wine starts this one.
      if (more) ask_for_parts();
      worker = std::make_unique<WorkerProcess>(std::move(parts));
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
