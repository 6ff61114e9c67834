#include "host/isolation/worker.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "host/base/exit_codes.h"
#include "host/isolation/crash_report.h"
#include "host/isolation/handle.h"
#include "host/isolation/interrupts.h"
#include "host/isolation/linux_confinement.h"
#include "host/isolation/module_end.h"
#include "host/isolation/supervisor.h"
#include "host/jobs/codec.h"
#include "host/jobs/verb_work.h"
#include "host/loading/host_services.h"

namespace gauge_host {
namespace {

[[noreturn]] void stop(int code) { end_this_process(static_cast<std::uint32_t>(code)); }

HANDLE handle_from(const std::string& text) {
  char* end = nullptr;
  const unsigned long value = std::strtoul(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0') stop(exit_usage);
  return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(value));
}

void write_all(HANDLE pipe, std::string_view bytes) {
  if (!write_whole(pipe, bytes)) stop(exit_fault);  // the supervisor is gone: nobody is left to answer
}

// A job is small: its module's path and the verb's few parameters.
constexpr std::uint32_t largest_job = 1 << 20;

// Exactly `count` bytes of the supervisor's, or the process ends.
std::string read_exactly(HANDLE pipe, std::size_t count) {
  std::string bytes(count, '\0');
  for (std::size_t at = 0; at < count;) {
    DWORD got = 0;
    if (!ReadFile(pipe, bytes.data() + at, static_cast<DWORD>(count - at), &got, nullptr) || got == 0)
      stop(exit_usage);
    at += got;
  }
  return bytes;
}

std::uint32_t read_u32(HANDLE pipe) { return WireReader(read_exactly(pipe, 4)).u32(); }

// The private memory a worker may map itself, Wine's commits and a module's
// raw mmap alike: past the largest limit the supervisor's own watch holds a
// worker to (which the worker is not told), with room for Wine itself.
constexpr std::uint64_t native_memory_bound = (std::uint64_t{largest_memory_limit_mib} + 512) << 20;

// The host's own end: the supervisor, once it has the whole answer, gives
// the code to end with, which nothing in the process knew before.
[[noreturn]] void end_as_told(HANDLE requests) { stop(static_cast<int>(read_u32(requests))); }

class PipeSink : public AnswerSink {
 public:
  void finding(const Finding& finding) override { send(RecordKind::finding, encode(finding)); }
  void result(std::string bytes) override { send(RecordKind::result, bytes); }
  void error(const JobError& error) override { send(RecordKind::error, encode(error)); }
  void mark(std::string bytes) override { send(RecordKind::mark, bytes); }
  void done() override {
    if (finished) return;
    send(RecordKind::done, {});
    finished = true;
  }
  void send(RecordKind kind, std::string_view payload) { write_all(pipe, encode_record(kind, payload)); }

  HANDLE pipe = nullptr;
  bool finished = false;
};

PipeSink sink;
HANDLE requests = nullptr;  // where the job came from, and the code to end with comes

}  // namespace

WorkerChannel::WorkerChannel(const std::string& answer_handle, const std::string& status_handle) {
  sink.pipe = handle_from(answer_handle);
  HANDLE status_map = handle_from(status_handle);
  auto* status = static_cast<WorkerStatus*>(MapViewOfFile(status_map, FILE_MAP_WRITE, 0, 0, sizeof(WorkerStatus)));
  if (status == nullptr) stop(exit_usage);
  report_module_crashes(status);
  ignore_interrupts();

  sink.send(RecordKind::started, {});
  requests = GetStdHandle(STD_INPUT_HANDLE);
  try {
    const std::uint32_t size = read_u32(requests);
    if (size > largest_job) stop(exit_usage);
    job_ = decode<Job>(read_exactly(requests, size));
  } catch (const WireError&) {
    stop(exit_usage);
  }
  confine();
}

// Under Wine, before the module's code runs. A worker that cannot be
// confined does not run it: a module's raw system calls could then reach
// the supervisor, and no verdict of the run would be worth anything.
void WorkerChannel::confine() {
  const std::string missing = confine_worker(native_memory_bound);
  if (missing.empty()) return;
  sink.error(JobError{JobError::Kind::refused,
                      "not run: its worker could not be confined at the Linux level under Wine, lacking " + missing +
                          " (--in-process runs it unconfined, fit only for a module you trust)"});
  finish();
}

AnswerSink& WorkerChannel::answer() { return sink; }

void WorkerChannel::finish() {
  // Every module of the real host shares one service table: a module that
  // changed it is that fault here as in process, whatever it answered.
  if (HostServices::instance().restore_table()) {
    ModuleEnd changed;
    changed.kind = EndKind::table_changed;
    module_ended(changed);
  }
  sink.done();
  end_as_told(requests);
}

bool started_as_worker(int argc, char** argv) { return argc == 4 && std::string_view(argv[1]) == worker_flag; }

void run_worker(char** argv) {
  WorkerChannel worker(argv[2], argv[3]);
  try {
    jobs::work(worker.job(), worker.answer());
  } catch (const EntryRoutineException& entry) {
    module_ended(end_of(entry));
  }
  worker.finish();
}

}  // namespace gauge_host
