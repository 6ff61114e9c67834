#include "host/isolation/process_threads.h"

#include <winternl.h>

#include <algorithm>
#include <cstring>

namespace gauge_host {
namespace {

constexpr NTSTATUS info_length_mismatch = static_cast<NTSTATUS>(0xC0000004L);
// The whole system's list: some hundred bytes a thread, so this bound is
// never near, whatever the run.
constexpr ULONG largest_list = ULONG{64} << 20;

}  // namespace

// One request for every process and thread at once. A toolhelp snapshot,
// under Wine, costs that and a mapping of the list, and then a mapping of
// it for every thread stepped over: over a hundred requests to the Wine
// server per worker start with a dozen workers running, each waited on.
bool list_threads(DWORD process_id, std::vector<ListedThread>& threads) {
  threads.clear();
  std::vector<unsigned char> list(ULONG{64} << 10);
  ULONG size = 0;
  for (;;) {
    const NTSTATUS status =
        NtQuerySystemInformation(SystemProcessInformation, list.data(), static_cast<ULONG>(list.size()), &size);
    if (status == info_length_mismatch && list.size() < largest_list) {
      list.resize(std::min<std::size_t>(largest_list, std::max<std::size_t>(size, list.size()) * 2));
      continue;
    }
    if (status < 0) {
      SetLastError(RtlNtStatusToDosError(status));
      return false;
    }
    break;
  }
  size = std::min<ULONG>(size, static_cast<ULONG>(list.size()));
  for (std::size_t at = 0;;) {
    SYSTEM_PROCESS_INFORMATION process;
    if (size - at < sizeof process) break;
    std::memcpy(&process, list.data() + at, sizeof process);
    if (HandleToUlong(process.UniqueProcessId) == process_id) {
      const std::size_t first = at + sizeof process;
      if (process.NumberOfThreads > (size - first) / sizeof(SYSTEM_THREAD_INFORMATION)) break;
      for (ULONG i = 0; i < process.NumberOfThreads; ++i) {
        SYSTEM_THREAD_INFORMATION thread;
        std::memcpy(&thread, list.data() + first + i * sizeof thread, sizeof thread);
        // The third of its times (kernel, user, creation).
        threads.push_back({HandleToUlong(thread.ClientId.UniqueThread), thread.Reserved1[2].QuadPart});
      }
      return true;
    }
    if (process.NextEntryOffset == 0 || process.NextEntryOffset > size - at) break;
    at += process.NextEntryOffset;
  }
  SetLastError(ERROR_NOT_FOUND);
  return false;
}

}  // namespace gauge_host
