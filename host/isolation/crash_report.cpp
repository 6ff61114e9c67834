#include "host/isolation/crash_report.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cstdio>

#include "host/base/exit_codes.h"
#include "host/isolation/closed_to_workers.h"

namespace gauge_host {
namespace {

WorkerStatus* status = nullptr;

void print_end(const std::string* module, const ModuleEnd& end) {
  std::fprintf(stderr, "%s\n", end_line(module, end).c_str());
  std::fflush(stderr);
}

// The line is written by a thread of its own, started beforehand: the thread
// that ran into the module's fault may have no stack left to format it on,
// and one that hangs in an entry routine holds the loader's lock, without
// which no new thread starts. The same thread keeps the time limit, and it
// ends the process itself with the run's exit code: the faulting thread may
// not live to do so (Wine 10 ends a thread whose stack overflow handling
// reaches the stack's last page, and a process whose last thread returns
// ends with that thread's code).
struct Reporter {
  HANDLE asked = nullptr;   // a fault to report
  HANDLE rearm = nullptr;   // the time limit was set or taken away
  HANDLE done = nullptr;
  HANDLE running = nullptr;  // the thread is past its start-up
  ModuleEnd end;
  const std::string* module = nullptr;
  std::atomic<ULONGLONG> deadline{0};  // 0: none
  double limit = 0;

  static DWORD WINAPI run(void* self) {
    auto& r = *static_cast<Reporter*>(self);
    SetEvent(r.running);
    for (;;) {
      const ULONGLONG until = r.deadline, now = GetTickCount64();
      const DWORD wait = until == 0 ? INFINITE : until > now ? static_cast<DWORD>(until - now) : 0;
      const HANDLE events[] = {r.asked, r.rearm};
      const DWORD woke = WaitForMultipleObjects(2, events, FALSE, wait);
      if (woke == WAIT_OBJECT_0 + 1) continue;
      if (woke == WAIT_TIMEOUT) {
        if (r.deadline == 0 || GetTickCount64() < r.deadline) continue;
        r.end = {};
        r.end.kind = EndKind::hang;
        r.end.stage = current_stage();
        r.end.time_limit = r.limit;
        r.module = current_module();
      }
      print_end(r.module, r.end);
      SetEvent(r.done);
      end_this_process(static_cast<std::uint32_t>(exit_code_of(r.end)));
    }
  }
};

Reporter reporter;

LONG WINAPI last_chance(EXCEPTION_POINTERS* info) {
  const EXCEPTION_RECORD& record = *info->ExceptionRecord;
  module_ended(end_of_exception(
      static_cast<std::uint32_t>(record.ExceptionCode),
      static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(record.ExceptionAddress)),
      record.NumberParameters > 0 ? static_cast<std::uint32_t>(record.ExceptionInformation[0]) : 0, current_stage()));
}

}  // namespace

void report_module_crashes(WorkerStatus* worker_status) {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  SetUnhandledExceptionFilter(&last_chance);
  status = worker_status;
  if (status != nullptr) {
    mirror_stages_to(&status->stage);
  } else if (reporter.asked == nullptr) {
    reporter.asked = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    reporter.rearm = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    reporter.done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    reporter.running = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // Waited for: a thread still in its start-up needs the loader's lock,
    // which an entry routine that hangs keeps, and a process that ends
    // while one of its threads is still starting has crashed Wine.
    if (HANDLE thread = CreateThread(closed_to_workers(), 0, &Reporter::run, &reporter, 0, nullptr)) {
      WaitForSingleObject(reporter.running, INFINITE);
      CloseHandle(thread);
    }
  }
}

void start_time_limit(double seconds) {
  if (reporter.rearm == nullptr) return;
  reporter.limit = seconds;
  reporter.deadline = GetTickCount64() + static_cast<ULONGLONG>(seconds * 1000.0 + 0.5);
  SetEvent(reporter.rearm);
}

void stop_time_limit() {
  if (reporter.rearm == nullptr) return;
  reporter.deadline = 0;
  SetEvent(reporter.rearm);
}

void module_ended(const ModuleEnd& end) {
  // Stopped at once: no entry routine runs again on the way out.
  if (status != nullptr) {
    status->stage.stage = static_cast<std::uint32_t>(end.stage.stage);
    status->stage.number = end.stage.number;
    status->stage.action = end.stage.action;
    status->code = end.code;
    status->address = end.address;
    status->detail = end.host_entry;
    status->end = static_cast<std::uint32_t>(end.kind);
    end_this_process(end.kind == EndKind::bad_host_call ? exit_crashed : end.code);
  }
  const UINT code = static_cast<UINT>(exit_code_of(end));
  if (reporter.asked != nullptr) {
    reporter.end = end;
    reporter.module = current_module();
    SetEvent(reporter.asked);
    WaitForSingleObject(reporter.done, 10000);
  } else {
    print_end(current_module(), end);
  }
  end_this_process(code);
}

void end_this_process(std::uint32_t code) {
  TerminateProcess(GetCurrentProcess(), code);
  for (;;) Sleep(INFINITE);  // TerminateProcess of its own process does not return
}

}  // namespace gauge_host
