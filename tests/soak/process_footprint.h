// What a process holds, to show that loading and driving modules leaves
// nothing behind: its handles, its committed memory and its loaded modules,
// each read in a way Wine answers truthfully (its GetProcessHandleCount and
// private-usage counters report nothing useful).
#pragma once

#include <cstddef>
#include <set>
#include <string>

struct ProcessFootprint {
  std::size_t handles = 0;        // from the system's handle list
  std::size_t private_bytes = 0;  // committed private memory (heaps, stacks)
  std::size_t heap_bytes = 0;     // allocated in the process's heaps
  std::size_t image_bytes = 0;    // committed memory of mapped images
  std::size_t mapped_bytes = 0;   // committed memory of mapped files
  std::set<std::string> modules;  // loaded modules' file names, lower case

  static ProcessFootprint now();
};

// Brings the heaps' own caches of small blocks to the state they keep from
// then on, so that what a heap walk counts as allocated moves only with what
// is really allocated. Call it before the first measurement.
void settle_heap_caches();

// The loader's reference count of the loaded module `base_name` (such as
// "GaugeSound.dll"), 0 when it is not loaded.
int loader_reference_count(const wchar_t* base_name);

// How much committed private memory and heap allocations may grow: heaps
// take memory in segments, and the test's own bookkeeping allocates a little.
struct Slack {
  std::size_t private_bytes;
  std::size_t heap_bytes;
};

// Compares with what the process held before: everything must be the same,
// except for the slack. Empty when nothing grew.
std::string footprint_growth(const ProcessFootprint& before, const ProcessFootprint& after, Slack slack);
