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
  host.record({HostCall::Kind::look_up_variable, 0, 0,
               static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(record))});
  return host.answer;
}

template <unsigned Index>
void GAUGE_CALL trap() {
  const ULONG_PTR entry = Index * 4;
  RaiseException(forbidden_host_call_code, EXCEPTION_NONCONTINUABLE, 1, &entry);
}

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

// The table lies in a page of its own that is made read-only once filled: a
// module that writes through the address it was given crashes, instead of
// changing what the host does for every module after it.
const void* HostServices::table() const {
  static const void* const entries = [] {
    const Table table;
    void* page = VirtualAlloc(nullptr, sizeof table.entries, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (page == nullptr) throw std::bad_alloc();
    std::memcpy(page, table.entries.data(), sizeof table.entries);
    DWORD before = 0;
    VirtualProtect(page, sizeof table.entries, PAGE_READONLY, &before);
    return static_cast<const void*>(page);
  }();
  return entries;
}

std::vector<HostCall> HostServices::take_calls() { return std::exchange(calls_, {}); }

}  // namespace gauge_host
