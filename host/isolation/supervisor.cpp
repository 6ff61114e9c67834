#define _CRT_RAND_S  // rand_s, for the code a worker ends itself with
#include "host/isolation/supervisor.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

#include "host/base/exit_codes.h"
#include "host/base/host_error.h"
#include "host/isolation/answer_reader.h"
#include "host/isolation/interrupts.h"
#include "host/isolation/worker_process.h"
#include "host/isolation/worker_starter.h"
#include "host/jobs/codec.h"
#include "host/jobs/wire.h"

namespace gauge_host {
namespace {

// All answers held at once, whatever the number of workers: each worker may
// send its share (a 32-bit process must keep room for the rest).
constexpr std::size_t answers_budget = std::size_t{512} << 20;
// A worker that has not even started after this long (seconds, past its time
// limit) is counted as not answering: the machine is overloaded or broken.
constexpr double startup_allowance = 10.0;
// How often the supervisor looks at every worker when none of them stirs.
constexpr DWORD watch_ms = 50;
constexpr unsigned most_workers = most_workers_at_once;

// The code a worker is told to end itself with once its answer is in: the
// host's own end, which the module's code cannot know beforehand. Never an
// exception's code, nor STILL_ACTIVE.
std::uint32_t host_end_code() {
  unsigned random = 0;
  if (rand_s(&random) != 0) random = static_cast<unsigned>(GetTickCount64() * 2654435761u);
  return 0x10000000u | (random & 0x0FFFFFFFu);
}

class Worker {
 public:
  // The worker's clock starts now, when it is handed the job, however long
  // it was ready before.
  Worker(const Job& job, const IsolationOptions& options, std::size_t byte_limit,
         std::unique_ptr<WorkerProcess> process)
      : options_(options), owned_(std::move(process)), process_(*owned_), reader_(byte_limit),
        created_at_(GetTickCount64()) {
    WireWriter request;
    request.text(encode(job));
    process_.send(request.bytes());  // a worker gone already says how by its end
  }

  HANDLE process() const { return process_.process(); }
  HANDLE readable() const { return process_.readable(); }

  // Reads what the worker has sent and decides whether it is done with;
  // true once it is.
  bool watch(ULONGLONG now) {
    process_.resume_if_suspended();
    pump();
    if (process_.has_ended()) {
      pump();
      return settle(false);
    }
    if (reader_.too_large() || reader_.malformed()) return settle(true);
    if (process_.memory_used() > (static_cast<std::uint64_t>(options_.memory_limit_mib) << 20)) {
      over_memory_ = true;
      return settle(true);
    }
    if (left(now) == 0) return settle(true);
    return false;
  }

  // Milliseconds from `now` until it must have ended; 0 once overdue.
  ULONGLONG left(ULONGLONG now) const {
    const ULONGLONG at = reader_.started() ? step_at_ : created_at_;
    const double allowed = options_.time_limit + (reader_.started() ? 0.0 : startup_allowance);
    ULONGLONG deadline = at + static_cast<ULONGLONG>(std::ceil(allowed * 1000.0));
    if (reader_.started() && options_.marked_time > 0)
      deadline = std::min(deadline, started_at_ + static_cast<ULONGLONG>(std::ceil(options_.marked_time * 1000.0)));
    return deadline > now ? deadline - now : 0;
  }

  JobOutcome outcome() { return std::move(outcome_); }
  bool listening() const { return !pipe_ended_; }

 private:
  void pump() {
    for (int rounds = 0; rounds < 64 && !pipe_ended_; ++rounds) {
      const std::string_view bytes = process_.take_answer(pipe_ended_);
      if (bytes.empty()) {
        if (WaitForSingleObject(process_.readable(), 0) != WAIT_OBJECT_0) break;
        continue;
      }
      const bool was_started = reader_.started();
      reader_.take(bytes);
      if (!was_started && reader_.started()) started_at_ = step_at_ = GetTickCount64();
      if (options_.marked_time > 0 && reader_.marks() != marks_seen_) {
        marks_seen_ = reader_.marks();
        step_at_ = GetTickCount64();
      }
      if (reader_.complete() && !told_to_end_) {
        // The answer is in: the worker may now end as the host ends it.
        told_to_end_ = true;
        WireWriter code;
        code.u32(end_code_);
        process_.send(code.bytes());
      }
    }
  }

  // The worker's end, as it was: an answer counts only when the worker then
  // ended itself with the code it was given, within its time limit.
  bool settle(bool stop) {
    process_.stop();
    outcome_.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began_).count();
    const DWORD exit_code = process_.exit_code();
    outcome_.findings_left_out = reader_.findings_left_out();
    // Bytes after its end, read as the worker went, spoil even an answer
    // that ended as told.
    const bool spoilt = reader_.too_large() || reader_.malformed();
    if (!stop && told_to_end_ && exit_code == end_code_ && !spoilt) {
      outcome_.answer = reader_.take_answer();
      return true;
    }
    // An answer past its limits or malformed says nothing worth showing.
    if (spoilt) {
      outcome_.findings_left_out = 0;
    } else {
      outcome_.answer = reader_.take_answer();
    }
    outcome_.answer.complete = false;
    const WorkerStatus& status = process_.status();
    ModuleEnd end;
    const std::uint32_t stage = status.stage.stage;
    end.stage.stage = stage <= static_cast<std::uint32_t>(last_stage) ? static_cast<Stage>(stage) : Stage::host;
    end.stage.number = status.stage.number;
    end.stage.action = status.stage.action;
    const auto recorded = static_cast<EndKind>(status.end);
    if (reader_.too_large()) {
      end.kind = EndKind::answer_too_large;
    } else if (reader_.malformed()) {
      end.kind = EndKind::answer_malformed;
    } else if (over_memory_) {
      end.kind = EndKind::memory_limit;
      end.memory_mib = options_.memory_limit_mib;
    } else if (stop) {
      end.kind = EndKind::hang;
      end.time_limit = options_.time_limit;
    } else if (recorded == EndKind::table_changed) {
      end.kind = recorded;
    } else if (recorded == EndKind::crash || recorded == EndKind::stack_overflow ||
               recorded == EndKind::bad_host_call) {
      end.kind = recorded;
      end.code = status.code;
      end.address = status.address;
      end.host_entry = status.detail;
    } else if (exit_code == stack_overflow_code) {
      end.kind = EndKind::stack_overflow;
      end.code = exit_code;
    } else if ((exit_code & 0xF0000000u) == 0xC0000000u) {
      end.kind = EndKind::crash;  // ended by an exception before the host's handler ran
      end.code = exit_code;
    } else {
      end.kind = EndKind::exit;
      end.code = exit_code;
    }
    outcome_.end = end;
    return true;
  }

  const IsolationOptions& options_;
  const std::unique_ptr<WorkerProcess> owned_;
  WorkerProcess& process_;
  AnswerReader reader_;
  ULONGLONG created_at_ = 0, started_at_ = 0, step_at_ = 0;
  std::uint32_t marks_seen_ = 0;
  // The tick count above moves in steps of about 16 ms: too coarse for a
  // module's time in the reports.
  const std::chrono::steady_clock::time_point began_ = std::chrono::steady_clock::now();
  const std::uint32_t end_code_ = host_end_code();
  bool pipe_ended_ = false, told_to_end_ = false, over_memory_ = false;
  JobOutcome outcome_;
};

unsigned workers_at_once(const IsolationOptions& options) {
  if (options.side_by_side != 0) return std::min(options.side_by_side, most_workers);
  // The processors this process may run on (the workers inherit them), not
  // the machine's: a run held to two processors queues its workers on two.
  DWORD_PTR mine = 0, machine = 0;
  unsigned processors = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &mine, &machine))
    for (; mine != 0; mine &= mine - 1) ++processors;
  if (processors == 0) {
    SYSTEM_INFO system = {};
    GetSystemInfo(&system);
    processors = system.dwNumberOfProcessors;
  }
  return std::clamp<unsigned>(processors, 1, most_workers);
}

}  // namespace

void run_jobs(const std::vector<Job>& jobs, const IsolationOptions& options,
              const std::function<void(std::size_t index, JobOutcome& outcome)>& each) {
  const unsigned slots = workers_at_once(options);
  const std::size_t byte_limit = std::min(largest_answer, answers_budget / slots);
  // Outcomes wait here for those before them; with the workers running they
  // never number more than `slots`, so what is held stays bounded.
  std::vector<std::optional<JobOutcome>> outcomes(jobs.size());
  std::vector<std::pair<std::size_t, std::unique_ptr<Worker>>> running;
  // Ended before the running workers: its threads finish, the workers nobody took end.
  WorkerStarter starter(WorkerLimits{static_cast<std::uint64_t>(options.memory_limit_mib) << 20}, jobs.size(),
                        slots);
  std::size_t next = 0, handed = 0;
  while (handed < jobs.size()) {
    // Checked before any worker's end is judged: an interrupt ends the
    // workers (as `running` goes), not their modules' answers.
    if (interrupted()) stop_interrupted_run();
    const auto room = [&] { return next - handed < slots && next < jobs.size(); };
    while (room()) {
      std::unique_ptr<WorkerProcess> process = starter.take();
      if (!process) break;
      running.emplace_back(next, std::make_unique<Worker>(jobs[next], options, byte_limit, std::move(process)));
      ++next;
    }
    std::vector<HANDLE> wake;
    if (interrupt_event() != nullptr) wake.push_back(interrupt_event());
    ULONGLONG wait = watch_ms;
    const ULONGLONG now = GetTickCount64();
    if (room()) wake.push_back(starter.ready());
    for (const auto& [index, worker] : running) {
      wake.push_back(worker->process());
      if (worker->listening()) wake.push_back(worker->readable());
      wait = std::min(wait, worker->left(now));
    }
    if (!wake.empty() && wait > 0)
      WaitForMultipleObjects(static_cast<DWORD>(wake.size()), wake.data(), FALSE, static_cast<DWORD>(wait));
    if (interrupted()) stop_interrupted_run();
    const ULONGLONG then = GetTickCount64();
    for (auto it = running.begin(); it != running.end();) {
      if (!it->second->watch(then)) {
        ++it;
        continue;
      }
      outcomes[it->first] = it->second->outcome();
      it = running.erase(it);
    }
    for (; handed < jobs.size() && outcomes[handed]; ++handed) {
      each(handed, *outcomes[handed]);
      outcomes[handed].reset();
    }
    modules_reported(handed);
  }
}

}  // namespace gauge_host
