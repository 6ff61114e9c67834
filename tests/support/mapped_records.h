// A loaded module's records read where the loader mapped them, and the
// addresses in them as RVAs.
#pragma once

#include <cstdint>

#include "host/loading/loaded_gauge.h"

template <typename Record>
const Record& record_at(const gauge_host::LoadedGauge& gauge, std::uint32_t rva) {
  return *reinterpret_cast<const Record*>(gauge.base() + rva);
}

// 0 for a null address.
inline std::uint32_t rva_of(const gauge_host::LoadedGauge& gauge, const void* address) {
  return address ? static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(address) - gauge.base()) : 0;
}
