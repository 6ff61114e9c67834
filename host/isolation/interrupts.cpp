#include "host/isolation/interrupts.h"

#include <atomic>
#include <cstdio>

#include "host/base/exit_codes.h"
#include "host/base/printable_text.h"
#include "host/isolation/crash_report.h"

namespace gauge_host {
namespace {

// How long the handler leaves the run to stop by itself: the supervisor's
// loop wakes at once, and ending a suspended worker takes about 2 s.
constexpr DWORD stop_grace_ms = 5000;

HANDLE event = nullptr;
std::atomic<int> exit_code{0};
std::atomic<bool> line_claimed{false};
InterruptedEnd program_end = nullptr;

SRWLOCK progress_lock = SRWLOCK_INIT;

struct Hold {
  Hold() { AcquireSRWLockExclusive(&progress_lock); }
  ~Hold() { ReleaseSRWLockExclusive(&progress_lock); }
};
std::vector<std::string> modules;
std::size_t reported = 0;
bool named_by_verb = false;

std::string interrupted_line() {
  const Hold hold;
  std::string line = "gauge-host: interrupted; " + std::to_string(reported) + " of " +
                     std::to_string(modules.size()) + " module(s) reported";
  if (reported < modules.size()) {
    line += "; not reported: ";
    for (std::size_t i = reported; i < modules.size(); ++i) line += (i > reported ? ", " : "") + printable(modules[i]);
  }
  return line;
}

BOOL WINAPI on_console_event(DWORD kind) {
  const bool interrupt = kind == CTRL_C_EVENT || kind == CTRL_BREAK_EVENT;
  int expected = 0;
  exit_code.compare_exchange_strong(expected, interrupt ? exit_interrupted : exit_terminated);
  SetEvent(event);
  // Under Wine this thread is new and open to anyone until the next
  // worker starts; it does nothing but wait.
  Sleep(stop_grace_ms);
  if (!line_claimed.exchange(true)) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s (the run did not stop within %u s)\n", interrupted_line().c_str(),
                 static_cast<unsigned>(stop_grace_ms / 1000));
    end_this_process(static_cast<std::uint32_t>(program_end(exit_code)));
  }
  // The main thread has printed the line and is saying the run's last word,
  // which takes it no time; should it not come to its end, this one does.
  Sleep(stop_grace_ms);
  end_this_process(static_cast<std::uint32_t>(exit_code.load()));
}

BOOL WINAPI ignore(DWORD) { return TRUE; }

}  // namespace

void catch_interrupts(InterruptedEnd end) {
  program_end = end;
  event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (event != nullptr) SetConsoleCtrlHandler(&on_console_event, TRUE);
}

void ignore_interrupts() { SetConsoleCtrlHandler(&ignore, TRUE); }

HANDLE interrupt_event() { return event; }

bool interrupted() { return event != nullptr && WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }

void run_begins(const std::vector<Job>& jobs) {
  const Hold hold;
  if (named_by_verb) return;
  modules.clear();
  for (const Job& job : jobs) modules.push_back(job.module);
  reported = 0;
}

void modules_reported(std::size_t count) {
  const Hold hold;
  if (!named_by_verb) reported = count;
}

void run_of_modules(const std::vector<std::string>& run) {
  const Hold hold;
  named_by_verb = true;
  modules = run;
  reported = 0;
}

void module_reported() {
  const Hold hold;
  if (reported < modules.size()) ++reported;
}

void stop_interrupted_run() { throw RunInterrupted{exit_code.load() != 0 ? exit_code.load() : exit_interrupted}; }

std::string claim_interrupted_line() { return line_claimed.exchange(true) ? std::string() : interrupted_line(); }

}  // namespace gauge_host
