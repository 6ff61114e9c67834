#include "runtime/linkage.h"

#include <windows.h>

extern "C" {
constinit HostImportRecord ImportTable = {panel_service_table_id, nullptr, 0, nullptr};

// The library's entry point. Modules carry no language runtime, so this is the
// image's real entry: nothing to construct, nothing to tear down.
BOOL WINAPI dll_entry(HINSTANCE, DWORD, LPVOID) { return TRUE; }
}

void module_startup() {}
void module_shutdown() {}

const void* host_table_entry(unsigned offset) {
  const auto* table = reinterpret_cast<const char*>(ImportTable.table);
  if (table == nullptr) return nullptr;
  return *reinterpret_cast<const void* const*>(table + offset);
}
