#define _CRT_RAND_S  // rand_s
#include "host/isolation/worker_process.h"

#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <vector>

#include "host/base/exit_codes.h"
#include "host/base/host_error.h"
#include "host/base/path_text.h"
#include "host/isolation/closed_to_workers.h"
#include "host/isolation/contained_identity.h"
#include "host/isolation/process_threads.h"
#include "host/isolation/security_calls.h"
#include "host/isolation/worker.h"

namespace gauge_host {
namespace {

// How long a worker that was told to end may take to be gone, before and
// after its threads are resumed.
constexpr DWORD stop_wait_ms = 200;
constexpr DWORD resumed_wait_ms = 2000;

std::wstring own_path() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD got = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (got == 0) cannot_start_worker("GetModuleFileNameW");
    if (got < path.size()) {
      path.resize(got);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

std::wstring number(std::uintptr_t value) { return std::to_wstring(value); }

// The job: one process (nothing it starts runs), no breakaway, no handles
// of the desktop beyond its own, its memory bounded, and it all ends with
// the job's last handle or an exception nothing handled.
Handle make_job(const WorkerLimits& limits) {
  Handle job(CreateJobObjectW(nullptr, nullptr));
  if (!job) cannot_start_worker("CreateJobObject");
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION info = {};
  info.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE |
                                          JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION |
                                          JOB_OBJECT_LIMIT_ACTIVE_PROCESS | JOB_OBJECT_LIMIT_PROCESS_MEMORY;
  info.BasicLimitInformation.ActiveProcessLimit = 1;
  info.ProcessMemoryLimit = static_cast<SIZE_T>(limits.memory_bytes);
  if (!SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &info, sizeof info))
    cannot_start_worker("SetInformationJobObject (limits)");
  JOBOBJECT_BASIC_UI_RESTRICTIONS ui = {};
  ui.UIRestrictionsClass = JOB_OBJECT_UILIMIT_DESKTOP | JOB_OBJECT_UILIMIT_DISPLAYSETTINGS |
                           JOB_OBJECT_UILIMIT_EXITWINDOWS | JOB_OBJECT_UILIMIT_GLOBALATOMS |
                           JOB_OBJECT_UILIMIT_HANDLES | JOB_OBJECT_UILIMIT_READCLIPBOARD |
                           JOB_OBJECT_UILIMIT_SYSTEMPARAMETERS | JOB_OBJECT_UILIMIT_WRITECLIPBOARD;
  // Wine keeps no UI restrictions and says so; Windows does.
  SetInformationJobObject(job.get(), JobObjectBasicUIRestrictions, &ui, sizeof ui);
  return job;
}

std::wstring pipe_name() {
  static std::atomic<unsigned> count{0};
  unsigned salt = 0;
  rand_s(&salt);
  return L"\\\\.\\pipe\\gauge-host-" + number(GetCurrentProcessId()) + L"-" + number(count++) + L"-" +
         number(salt);
}

// Wine does not end a process whose threads another process suspended:
// every thread of it is resumed first.
void resume_every_thread(DWORD process_id) {
  std::vector<ListedThread> threads;
  if (!list_threads(process_id, threads)) return;
  for (const ListedThread& thread : threads) {
    if (HANDLE h = OpenThread(THREAD_SUSPEND_RESUME, FALSE, thread.id)) {
      for (int i = 0; i < 128 && ResumeThread(h) > 1; ++i) {
      }
      CloseHandle(h);
    }
  }
}

}  // namespace

WorkerProcess::WorkerProcess(const WorkerLimits& limits) {
  keep_to_itself();
  job_ = make_job(limits);

  // The answer: a pipe of one instance whose reading end is the
  // supervisor's, read without blocking; its writing end is the worker's.
  const std::wstring name = pipe_name();
  answer_ = Handle(CreateNamedPipeW(name.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                    PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1,
                                    0, sizeof buffer_, 0, nullptr));
  if (!answer_) cannot_start_worker("CreateNamedPipe");
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  Handle answer_end(CreateFileW(name.c_str(), GENERIC_WRITE, 0, &inherit, OPEN_EXISTING, 0, nullptr));
  if (!answer_end) cannot_start_worker("opening the answer pipe");
  read_done_ = Handle(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!read_done_) cannot_start_worker("CreateEvent");
  // Connected already, by the open above; said so for the system's sake.
  OVERLAPPED connect = {};
  connect.hEvent = read_done_.get();
  if (!ConnectNamedPipe(answer_.get(), &connect) && GetLastError() != ERROR_PIPE_CONNECTED)
    cannot_start_worker("ConnectNamedPipe");

  HANDLE request_read = nullptr, request_write = nullptr;
  if (!CreatePipe(&request_read, &request_write, &inherit, 1 << 16)) cannot_start_worker("CreatePipe");
  Handle request_end(request_read);
  request_ = Handle(request_write);
  SetHandleInformation(request_.get(), HANDLE_FLAG_INHERIT, 0);

  status_map_ = Handle(CreateFileMappingW(INVALID_HANDLE_VALUE, &inherit, PAGE_READWRITE, 0, sizeof(WorkerStatus), nullptr));
  if (!status_map_) cannot_start_worker("CreateFileMapping");
  status_ = static_cast<WorkerStatus*>(MapViewOfFile(status_map_.get(), FILE_MAP_WRITE, 0, 0, sizeof(WorkerStatus)));
  if (status_ == nullptr) cannot_start_worker("MapViewOfFile");
  Handle nothing(CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                             OPEN_EXISTING, 0, nullptr));
  if (!nothing) cannot_start_worker("opening NUL");

  // Only these handles reach the worker, whatever else is inheritable here.
  HANDLE handed[] = {answer_end.get(), request_end.get(), status_map_.get(), nothing.get()};
  SIZE_T list_size = 0;
  InitializeProcThreadAttributeList(nullptr, 2, 0, &list_size);
  std::vector<char> list_bytes(list_size);
  auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list_bytes.data());
  if (!InitializeProcThreadAttributeList(list, 2, 0, &list_size)) cannot_start_worker("InitializeProcThreadAttributeList");
  if (!UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handed, sizeof handed, nullptr, nullptr))
    cannot_start_worker("UpdateProcThreadAttribute");
  // In its job from its creation (Windows 10, Wine): a supervisor ended
  // between creating the worker and assigning it (SIGTERM under Wine)
  // would leave it suspended and in no job, for good. Older systems
  // assign it below.
  HANDLE jobs[] = {job_.get()};
  UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_JOB_LIST, jobs, sizeof jobs, nullptr, nullptr);
  STARTUPINFOEXW startup = {};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = request_end.get();
  startup.StartupInfo.hStdOutput = nothing.get();
  startup.StartupInfo.hStdError = nothing.get();
  startup.lpAttributeList = list;

  static const std::wstring program = own_path();
  std::wstring command = L"\"" + program + L"\" " + wide_from_utf8(worker_flag) + L" " +
                         number(reinterpret_cast<std::uintptr_t>(answer_end.get())) + L" " +
                         number(reinterpret_cast<std::uintptr_t>(status_map_.get()));
  PROCESS_INFORMATION started = {};
  const DWORD flags = CREATE_SUSPENDED | DETACHED_PROCESS | EXTENDED_STARTUPINFO_PRESENT;
  ContainedIdentity identity;
  // Named as a path taken as it is: Wine otherwise looks up each folder of
  // it for a long name (four requests to its server a folder) on every start.
  static const std::wstring as_is = program.rfind(L"\\\\", 0) == 0 ? program : L"\\\\?\\" + program;
  const BOOL made = security::CreateProcessAsUserW(identity.token(), as_is.c_str(), command.data(), identity.objects(),
                                                   identity.objects(), TRUE, flags, nullptr, nullptr,
                                                   &startup.StartupInfo, &started);
  DeleteProcThreadAttributeList(list);
  if (!made) cannot_start_worker("CreateProcess");
  process_ = Handle(started.hProcess);
  thread_ = Handle(started.hThread);
  BOOL in_job = FALSE;
  if ((!IsProcessInJob(process_.get(), job_.get(), &in_job) || !in_job) &&
      !AssignProcessToJobObject(job_.get(), process_.get())) {
    TerminateProcess(process_.get(), exit_fault);
    cannot_start_worker("AssignProcessToJobObject");
  }
  ResumeThread(thread_.get());
  // The block is the worker's to write now; the supervisor only reads it.
  status_map_.reset();
}

WorkerProcess::~WorkerProcess() {
  stop();
  if (reading_) {
    // Waited for: the read must be over before its buffer goes. A cancelled
    // read of a pipe comes back at once.
    CancelIoEx(answer_.get(), &read_);
    DWORD got = 0;
    GetOverlappedResult(answer_.get(), &read_, &got, TRUE);
  }
  if (status_ != nullptr) UnmapViewOfFile(status_);
}

bool WorkerProcess::send(std::string_view bytes) { return write_whole(request_.get(), bytes); }

std::string_view WorkerProcess::take_answer(bool& ended) {
  DWORD got = 0;
  if (reading_) {
    if (!GetOverlappedResult(answer_.get(), &read_, &got, FALSE)) {
      if (GetLastError() == ERROR_IO_INCOMPLETE) return {};
      reading_ = false;
      ended = true;
      return {};
    }
    reading_ = false;
    if (got > 0) return {buffer_, got};
  }
  read_ = {};
  read_.hEvent = read_done_.get();
  ResetEvent(read_done_.get());
  if (ReadFile(answer_.get(), buffer_, sizeof buffer_, &got, &read_)) {
    // Came back at once: its bytes are taken now, the next read starts on the next call.
    SetEvent(read_done_.get());
    return got > 0 ? std::string_view(buffer_, got) : std::string_view();
  }
  if (GetLastError() == ERROR_IO_PENDING) {
    reading_ = true;
  } else {
    ended = true;
  }
  return {};
}

void WorkerProcess::stop() {
  if (has_ended()) return;
  TerminateJobObject(job_.get(), exit_timed_out);
  TerminateProcess(process_.get(), exit_timed_out);
  if (WaitForSingleObject(process_.get(), stop_wait_ms) == WAIT_OBJECT_0) return;
  // Suspended from outside: the job's end did not reach it. Its first thread
  // the supervisor holds; the others it opens where the system lets it.
  resume_if_suspended();
  resume_every_thread(GetProcessId(process_.get()));
  TerminateProcess(process_.get(), exit_timed_out);
  WaitForSingleObject(process_.get(), resumed_wait_ms);
}

bool WorkerProcess::resume_if_suspended() {
  bool was = false;
  for (int i = 0; i < 128; ++i) {
    const DWORD before = ResumeThread(thread_.get());
    if (before == 0 || before == static_cast<DWORD>(-1)) break;
    was = true;
  }
  return was;
}

bool WorkerProcess::has_ended() const { return WaitForSingleObject(process_.get(), 0) == WAIT_OBJECT_0; }

DWORD WorkerProcess::exit_code() const {
  DWORD code = 0;
  GetExitCodeProcess(process_.get(), &code);
  return code;
}

std::uint64_t WorkerProcess::memory_used() const {
  PROCESS_MEMORY_COUNTERS_EX counters = {};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(process_.get(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters))
    return 0;
  return std::max<std::uint64_t>(counters.PrivateUsage, counters.PeakPagefileUsage);
}

}  // namespace gauge_host
