/*
 * Builds the table of function addresses through which modules call the host, and keeps it as
 * built. Every entry starts as a trap that raises an exception; the two real services then take
 * over their own entries, and each records its call in the one HostServices object before
 * returning the preset answer. Modules get a read-only page filled from a private Table, and
 * restore_table compares the page with that Table to find and undo changes.
 */
#include "host/loading/host_services.h"

#include <windows.h>

#include <array>
#include <cstring>
#include <new>
#include <utility>

#include "host/loading/module_exceptions.h"
#include "runtime/records.h"

namespace gauge_host {
namespace {

constexpr unsigned table_entries = 64;  // 0x100 bytes: room past the entries in use

std::uint32_t GAUGE_CALL fire_event(std::uint32_t event_id, std::uint32_t value) {
  HostServices& host = HostServices::instance();
  host.record({HostCall::Kind::fire_event, event_id, value, 0});
  return host.answer;
}

std::uint32_t GAUGE_CALL look_up_variable(VariableRecord* record) {
  HostServices& host = HostServices::instance();
  // Only the address is kept; the record itself is neither read nor filled in.
  host.record({HostCall::Kind::look_up_variable, 0, 0,
               static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(record))});
  return host.answer;
}

template <unsigned Index>
void GAUGE_CALL trap() {
  // Entries are four bytes wide, so trap<5> reports byte offset 20.
  const ULONG_PTR entry = Index * 4;
  RaiseException(forbidden_host_call_code, EXCEPTION_NONCONTINUABLE, 1, &entry);
}

// Each index gets a trap function of its own, since the table holds plain addresses and nothing
// else tells a trap which entry was called.
template <unsigned... Index>
std::array<const void*, sizeof...(Index)> traps(std::integer_sequence<unsigned, Index...>) {
  return {reinterpret_cast<const void*>(&trap<Index>)...};
}

struct Table {
  std::array<const void*, table_entries> entries;
  Table() : entries(traps(std::make_integer_sequence<unsigned, table_entries>{})) {
    entries[fire_event_offset / 4] = reinterpret_cast<const void*>(&fire_event);
    entries[look_up_variable_offset / 4] = reinterpret_cast<const void*>(&look_up_variable);
  }
};

}  // namespace

HostServices& HostServices::instance() {
  static HostServices host;
  return host;
}

namespace {

const Table& own_copy() {
  static const Table table;
  return table;
}

// The table lies in a page of its own that is made read-only once filled: a
// module that writes through the address it was given crashes, instead of
// changing what the host does for every module after it.
void* table_page() {
  // Runs once, on first use; if it throws, the static stays uninitialized and the next call tries
  // again.
  static void* const page = [] {
    const Table& table = own_copy();
    void* made = VirtualAlloc(nullptr, sizeof table.entries, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (made == nullptr) throw std::bad_alloc();
    std::memcpy(made, table.entries.data(), sizeof table.entries);
    DWORD before = 0;
    VirtualProtect(made, sizeof table.entries, PAGE_READONLY, &before);
    return made;
  }();
  return page;
}

}  // namespace

const void* HostServices::table() const { return table_page(); }

bool HostServices::restore_table() const {
  void* page = table_page();
  const Table& table = own_copy();
  MEMORY_BASIC_INFORMATION region = {};
  // Protection counts as well as content: a page left writable is restored even when its bytes
  // still match.
  const bool read_only = VirtualQuery(page, &region, sizeof region) == sizeof region && region.Protect == PAGE_READONLY;
  if (read_only && std::memcmp(page, table.entries.data(), sizeof table.entries) == 0) return false;
  DWORD before = 0;
  VirtualProtect(page, sizeof table.entries, PAGE_READWRITE, &before);
  std::memcpy(page, table.entries.data(), sizeof table.entries);
  VirtualProtect(page, sizeof table.entries, PAGE_READONLY, &before);
  return true;
}

// Leaves an empty list behind, so each recorded call is handed over once.
std::vector<HostCall> HostServices::take_calls() { return std::exchange(calls_, {}); }

}  // namespace gauge_host
