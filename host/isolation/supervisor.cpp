#include "host/isolation/supervisor.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <utility>

#include "host/isolation/wire.h"
#include "host/isolation/worker.h"
#include "host/isolation/crash_report.h"
#include "host/model/exit_codes.h"
#include "host/model/host_error.h"

namespace gauge_host {
namespace {

// An answer larger than this is no answer (a 32-bit process must keep room).
constexpr std::size_t answer_limit = std::size_t{256} << 20;
// A worker that has not even started after this long (seconds, past its time
// limit) is counted as not answering: the machine is overloaded or broken.
constexpr double startup_allowance = 60.0;

class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE h) : h_(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
  ~Handle() { reset(); }
  Handle(Handle&& other) noexcept : h_(std::exchange(other.h_, nullptr)) {}
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) {
      reset();
      h_ = std::exchange(other.h_, nullptr);
    }
    return *this;
  }
  HANDLE get() const { return h_; }
  explicit operator bool() const { return h_ != nullptr; }
  void reset() {
    if (h_ != nullptr) CloseHandle(h_);
    h_ = nullptr;
  }

 private:
  HANDLE h_ = nullptr;
};

[[noreturn]] void cannot_start(const char* what) {
  throw HostError(std::string("cannot start a worker process: ") + what + " failed (error " +
                  std::to_string(GetLastError()) + ")");
}

std::wstring own_path() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD got = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (got == 0) cannot_start("GetModuleFileNameW");
    if (got < path.size()) {
      path.resize(got);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

Handle inheritable(HANDLE h) {
  SetHandleInformation(h, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  return Handle(h);
}

class Worker {
 public:
  Worker(const Job& job, double time_limit) : time_limit_(time_limit) {
    job_ = Handle(CreateJobObjectW(nullptr, nullptr));
    if (!job_) cannot_start("CreateJobObject");
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    limits.BasicLimitInformation.LimitFlags =
        JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
    if (!SetInformationJobObject(job_.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits))
      cannot_start("SetInformationJobObject");

    HANDLE answer_read = nullptr, answer_write = nullptr, request_read = nullptr, request_write = nullptr;
    if (!CreatePipe(&answer_read, &answer_write, nullptr, 1 << 16)) cannot_start("CreatePipe");
    answer_read_ = Handle(answer_read);
    Handle answer_write_end = inheritable(answer_write);
    if (!CreatePipe(&request_read, &request_write, nullptr, 1 << 16)) cannot_start("CreatePipe");
    Handle request_read_end = inheritable(request_read);
    Handle request_write_end(request_write);
    Handle status_map(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(WorkerStatus),
                                         nullptr));
    if (!status_map) cannot_start("CreateFileMapping");
    status_ = static_cast<WorkerStatus*>(MapViewOfFile(status_map.get(), FILE_MAP_WRITE, 0, 0, sizeof(WorkerStatus)));
    if (status_ == nullptr) cannot_start("MapViewOfFile");
    SetHandleInformation(status_map.get(), HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    Handle nothing(CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                               OPEN_EXISTING, 0, nullptr));
    if (!nothing) cannot_start("opening NUL");

    // Only these handles reach the worker, whatever else is inheritable here.
    HANDLE handed[] = {answer_write_end.get(), request_read_end.get(), status_map.get(), nothing.get()};
    SIZE_T list_size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &list_size);
    std::vector<char> list_bytes(list_size);
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list_bytes.data());
    if (!InitializeProcThreadAttributeList(list, 1, 0, &list_size)) cannot_start("InitializeProcThreadAttributeList");
    const bool listed =
        UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handed, sizeof handed, nullptr, nullptr);
    STARTUPINFOEXW startup = {};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = request_read_end.get();
    startup.StartupInfo.hStdOutput = nothing.get();
    startup.StartupInfo.hStdError = nothing.get();
    startup.lpAttributeList = listed ? list : nullptr;

    static const std::wstring program = own_path();
    std::wstring command = L"\"" + program + L"\" ";
    for (const char c : std::string(worker_flag)) command += static_cast<wchar_t>(c);
    command += L" " + std::to_wstring(reinterpret_cast<std::uintptr_t>(answer_write_end.get())) + L" " +
               std::to_wstring(reinterpret_cast<std::uintptr_t>(status_map.get()));
    PROCESS_INFORMATION started = {};
    const BOOL made = CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE,
                                     CREATE_SUSPENDED | CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT, nullptr,
                                     nullptr, &startup.StartupInfo, &started);
    DeleteProcThreadAttributeList(list);
    if (!made) cannot_start("CreateProcess");
    process_ = Handle(started.hProcess);
    Handle thread(started.hThread);
    if (!AssignProcessToJobObject(job_.get(), process_.get())) {
      TerminateProcess(process_.get(), exit_fault);
      cannot_start("AssignProcessToJobObject");
    }
    created_at_ = GetTickCount64();
    ResumeThread(thread.get());
    // The worker's ends are its own now: the pipes end when it does.
    answer_write_end.reset();
    request_read_end.reset();
    reader_ = std::thread([this] { read_answer(); });

    const std::string request = encode_job(job);
    DWORD written = 0;
    for (std::size_t at = 0; at < request.size(); at += written) {
      if (!WriteFile(request_write_end.get(), request.data() + at, static_cast<DWORD>(request.size() - at), &written,
                     nullptr) ||
          written == 0)
        break;  // the worker is gone already; its outcome says how
    }
  }

  ~Worker() {
    if (reader_.joinable()) {
      TerminateJobObject(job_.get(), exit_timed_out);
      reader_.join();
    }
    if (status_ != nullptr) UnmapViewOfFile(status_);
  }

  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  HANDLE process() const { return process_.get(); }

  // Milliseconds from `now` until it must have answered; 0 once overdue.
  ULONGLONG left(ULONGLONG now) const {
    if (too_large_) return 0;
    const ULONGLONG at = started_ ? started_at_.load() : created_at_;
    const double allowed = time_limit_ + (started_ ? 0.0 : startup_allowance);
    const ULONGLONG deadline = at + static_cast<ULONGLONG>(std::ceil(allowed * 1000.0));
    return deadline > now ? deadline - now : 0;
  }

  // Once its process has ended (`stopped` false) or it is out of time.
  JobOutcome finish(bool stopped) {
    // Whatever it started goes with it.
    TerminateJobObject(job_.get(), exit_timed_out);
    WaitForSingleObject(process_.get(), INFINITE);
    reader_.join();
    JobOutcome outcome;
    bool started = false;
    try {
      decode_records(bytes_, outcome.answer, started);
    } catch (const WireError&) {
      outcome.answer.complete = false;  // garbage where the answer should be
    }
    bytes_.clear();
    if (outcome.answer.complete) return outcome;

    ModuleEnd end;
    const std::uint32_t stage = status_->stage.stage;
    end.stage.stage = stage <= static_cast<std::uint32_t>(last_stage) ? static_cast<Stage>(stage) : Stage::host;
    end.stage.number = status_->stage.number;
    end.stage.action = status_->stage.action;
    DWORD exit_code = 0;
    GetExitCodeProcess(process_.get(), &exit_code);
    const auto recorded = static_cast<EndKind>(status_->end);
    if (too_large_) {
      end.kind = EndKind::answer_too_large;
    } else if (stopped) {
      end.kind = EndKind::hang;
      end.time_limit = time_limit_;
    } else if (recorded == EndKind::crash || recorded == EndKind::stack_overflow ||
               recorded == EndKind::bad_host_call) {
      end.kind = recorded;
      end.code = status_->code;
      end.address = status_->address;
      end.host_entry = status_->detail;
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
    outcome.end = end;
    return outcome;
  }

 private:
  void read_answer() {
    char buffer[1 << 16];
    DWORD got = 0;
    while (ReadFile(answer_read_.get(), buffer, sizeof buffer, &got, nullptr) && got > 0) {
      bytes_.append(buffer, got);
      if (!started_ && bytes_.size() >= 4 && static_cast<std::uint8_t>(bytes_[0]) == 1 && bytes_[1] == 0 &&
          bytes_[2] == 0 && bytes_[3] == 0) {
        started_at_ = GetTickCount64();
        started_ = true;
      }
      if (bytes_.size() > answer_limit) {
        too_large_ = true;
        TerminateJobObject(job_.get(), exit_timed_out);
      }
    }
  }

  double time_limit_;
  Handle job_, process_, answer_read_;
  WorkerStatus* status_ = nullptr;
  ULONGLONG created_at_ = 0;
  std::atomic<ULONGLONG> started_at_{0};
  std::atomic<bool> started_{false};
  std::atomic<bool> too_large_{false};
  std::string bytes_;  // the reader's until it is joined
  std::thread reader_;
};

unsigned workers_at_once(const IsolationOptions& options) {
  if (options.side_by_side != 0) return options.side_by_side;
  SYSTEM_INFO system = {};
  GetSystemInfo(&system);
  return std::clamp<unsigned>(system.dwNumberOfProcessors, 1, 8);
}

void run_here(const std::vector<Job>& jobs, JobFunction run, double time_limit,
              const std::function<void(std::size_t, JobOutcome&)>& each) {
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    JobOutcome outcome;
    AnswerCollector collector;
    {
      // In process, a module out of time can only end the whole run.
      struct TimeLimit {
        explicit TimeLimit(double seconds) { start_time_limit(seconds); }
        ~TimeLimit() { stop_time_limit(); }
      } limit(time_limit);
      try {
        run(jobs[i], collector);
      } catch (const EntryRoutineException& entry) {
        outcome.end = end_of(entry);
      }
    }
    outcome.answer = std::move(collector.answer);
    each(i, outcome);
  }
}

}  // namespace

void run_jobs(const std::vector<Job>& jobs, JobFunction run, const IsolationOptions& options,
              const std::function<void(std::size_t index, JobOutcome& outcome)>& each) {
  if (options.in_process) return run_here(jobs, run, options.time_limit, each);
  const unsigned slots = workers_at_once(options);
  std::vector<std::optional<JobOutcome>> outcomes(jobs.size());
  std::vector<std::pair<std::size_t, std::unique_ptr<Worker>>> running;
  std::size_t next = 0, handed = 0;
  while (handed < jobs.size()) {
    while (running.size() < slots && next < jobs.size()) {
      running.emplace_back(next, std::make_unique<Worker>(jobs[next], options.time_limit));
      ++next;
    }
    std::vector<HANDLE> processes;
    ULONGLONG wait = 100;  // also how soon an answer too large is noticed
    const ULONGLONG now = GetTickCount64();
    for (const auto& [index, worker] : running) {
      processes.push_back(worker->process());
      wait = std::min(wait, worker->left(now));
    }
    if (!processes.empty() && wait > 0)
      WaitForMultipleObjects(static_cast<DWORD>(processes.size()), processes.data(), FALSE,
                             static_cast<DWORD>(wait));
    const ULONGLONG then = GetTickCount64();
    for (auto it = running.begin(); it != running.end();) {
      const bool ended = WaitForSingleObject(it->second->process(), 0) == WAIT_OBJECT_0;
      if (!ended && it->second->left(then) > 0) {
        ++it;
        continue;
      }
      outcomes[it->first] = it->second->finish(!ended);
      it = running.erase(it);
    }
    for (; handed < jobs.size() && outcomes[handed]; ++handed) {
      each(handed, *outcomes[handed]);
      outcomes[handed].reset();
    }
  }
}

}  // namespace gauge_host
