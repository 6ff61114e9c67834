#include "host/loading/host_services.h"

#include <windows.h>

#include <cstdio>
#include <array>
#include <cstdlib>
#include <utility>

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
  std::fprintf(stderr,
               "gauge-host: a module called host service table entry at byte offset 0x%X, "
               "which gauges must not use\n",
               Index * 4);
  std::fflush(stderr);
  std::_Exit(3);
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

const void* HostServices::table() const {
  static const Table table;
  return table.entries.data();
}

std::vector<HostCall> HostServices::take_calls() { return std::exchange(calls_, {}); }

}  // namespace gauge_host
