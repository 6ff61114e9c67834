#include "tests/soak/process_footprint.h"

#include <windows.h>
#include <winternl.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <cwctype>
#include <stdexcept>
#include <vector>

namespace {

// The loader's own entry for a module, as far as the reference count. These
// fields lie where the loader has always kept them.
struct LoaderEntry {
  LIST_ENTRY in_load_order;
  LIST_ENTRY in_memory_order;
  LIST_ENTRY in_initialization_order;
  void* base;
  void* entry_point;
  ULONG image_size;
  UNICODE_STRING full_name;
  UNICODE_STRING base_name;
  ULONG flags;
  SHORT load_count;
};

template <typename Visit>
void for_each_loader_entry(Visit visit) {
  PROCESS_BASIC_INFORMATION process = {};
  if (NtQueryInformationProcess(GetCurrentProcess(), ProcessBasicInformation, &process, sizeof process,
                                nullptr) != 0)
    throw std::runtime_error("the process's own environment block cannot be found");
  const PEB* peb = process.PebBaseAddress;
  LIST_ENTRY* head = &peb->Ldr->InMemoryOrderModuleList;
  for (LIST_ENTRY* at = head->Flink; at != head; at = at->Flink) {
    visit(*CONTAINING_RECORD(at, LoaderEntry, in_memory_order));
  }
}

std::string lower(const UNICODE_STRING& name) {
  std::string text;
  for (USHORT i = 0; i < name.Length / sizeof(wchar_t); ++i) {
    const wchar_t c = name.Buffer[i];
    text += static_cast<char>(c < 128 ? std::towlower(c) : '?');
  }
  return text;
}

// Our own handles, found by asking after each handle value in turn. The
// system-wide handle list would be one call, but Wine's server has crashed
// listing it while other tests were starting and ending Wine processes.
std::size_t handle_count() {
  // Handle values are multiples of 4, the lowest free one handed out first:
  // a long run of unused values after the last handle in use ends the table.
  constexpr std::uintptr_t step = 4, run = 4096 * step;
  std::size_t count = 0;
  for (std::uintptr_t value = step, last = 0; value <= last + run; value += step) {
    DWORD flags;
    if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) {
      ++count;
      last = value;
    }
  }
  return count;
}

std::vector<HANDLE> process_heaps() {
  std::vector<HANDLE> heaps(64);
  DWORD count = GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
  if (count > heaps.size()) {
    heaps.resize(count);
    count = GetProcessHeaps(count, heaps.data());
  }
  heaps.resize(std::min<std::size_t>(count, heaps.size()));
  return heaps;
}

std::size_t heap_bytes_in_use() {
  std::size_t bytes = 0;
  for (HANDLE heap : process_heaps()) {
    if (!HeapLock(heap)) continue;
    PROCESS_HEAP_ENTRY entry = {};
    while (HeapWalk(heap, &entry)) {
      if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) bytes += entry.cbData;
    }
    HeapUnlock(heap);
  }
  return bytes;
}

}  // namespace

ProcessFootprint ProcessFootprint::now() {
  ProcessFootprint f;
  f.handles = handle_count();
  f.heap_bytes = heap_bytes_in_use();
  MEMORY_BASIC_INFORMATION region;
  for (auto* at = static_cast<char*>(nullptr);
       VirtualQuery(at, &region, sizeof region) == sizeof region && region.RegionSize > 0;
       at = static_cast<char*>(region.BaseAddress) + region.RegionSize) {
    if (region.State != MEM_COMMIT) continue;
    if (region.Type == MEM_PRIVATE) f.private_bytes += region.RegionSize;
    if (region.Type == MEM_IMAGE) f.image_bytes += region.RegionSize;
    if (region.Type == MEM_MAPPED) f.mapped_bytes += region.RegionSize;
    if (static_cast<char*>(region.BaseAddress) + region.RegionSize < static_cast<char*>(region.BaseAddress))
      break;
  }
  for_each_loader_entry([&](const LoaderEntry& e) { f.modules.insert(lower(e.base_name)); });
  return f;
}

// Wine 10's heap moves a size class of small blocks (up to 1 KiB) to its
// low-fragmentation front end once 0x800 blocks of that class were
// allocated, or more than 0x10 are alive at once. From then on the class
// takes its blocks from groups of 31 held as one block of the heap, and keeps
// a group for reuse when all of its blocks are free: a heap walk counts that
// group as allocated. A run that crosses the threshold would seem to grow by
// a group. Crossing every class's threshold here, with 0x11 blocks alive (one
// group) and many allocated one after the other, leaves one cached group per
// class, which hides no more than 31 leaked blocks of that class. Bigger
// classes switch only when megabytes of them are alive at once, which only a
// leak does, and a leak stays visible there. Heaps without that front end
// merely allocate and free.
void settle_heap_caches() {
  constexpr std::size_t largest = 1024, alive = 0x11, churned = 0x900;
  for (HANDLE heap : process_heaps()) {
    for (std::size_t size = 8; size <= largest; size += 8) {
      std::vector<void*> held;
      for (std::size_t i = 0; i < alive; ++i) {
        if (void* block = HeapAlloc(heap, 0, size)) held.push_back(block);
      }
      for (std::size_t i = 0; i < churned; ++i) {
        if (void* block = HeapAlloc(heap, 0, size)) HeapFree(heap, 0, block);
      }
      for (void* block : held) HeapFree(heap, 0, block);
    }
  }
}

int loader_reference_count(const wchar_t* base_name) {
  int count = 0;
  for_each_loader_entry([&](const LoaderEntry& e) {
    if (e.base_name.Buffer != nullptr &&
        _wcsnicmp(e.base_name.Buffer, base_name, e.base_name.Length / sizeof(wchar_t)) == 0 &&
        std::wcslen(base_name) == e.base_name.Length / sizeof(wchar_t)) {
      count = e.load_count;
    }
  });
  return count;
}

std::string footprint_growth(const ProcessFootprint& before, const ProcessFootprint& after, Slack slack) {
  std::string growth;
  auto note = [&](const std::string& text) { growth += (growth.empty() ? "" : "; ") + text; };
  auto bytes = [&](const char* what, std::size_t a, std::size_t b, std::size_t slack) {
    if (b > a + slack)
      note(std::string(what) + " grew from " + std::to_string(a) + " to " + std::to_string(b));
  };
  if (after.handles != before.handles) {
    note("handles went from " + std::to_string(before.handles) + " to " + std::to_string(after.handles));
  }
  bytes("private memory", before.private_bytes, after.private_bytes, slack.private_bytes);
  bytes("heap allocations", before.heap_bytes, after.heap_bytes, slack.heap_bytes);
  bytes("image memory", before.image_bytes, after.image_bytes, 0);
  bytes("mapped memory", before.mapped_bytes, after.mapped_bytes, 0);
  for (const std::string& m : after.modules) {
    if (!before.modules.count(m)) note("module " + m + " stayed loaded");
  }
  for (const std::string& m : before.modules) {
    if (!after.modules.count(m)) note("module " + m + " was unloaded");
  }
  return growth;
}
