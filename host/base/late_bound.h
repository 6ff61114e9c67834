// A function of a system library found when it is first called, not
// imported. Every worker is this program started again, and under Wine a
// process loads each library it imports, with the libraries those import
// and their start-up work, whether it calls them or not: ADVAPI32 and
// bcrypt (which brings GnuTLS) cost a Wine process some 14 ms that a worker
// never needs.
#pragma once

#include <windows.h>

namespace gauge_host {

// Null when the library or the function is missing. The library stays
// loaded for the process's life.
template <typename Function>
Function* late_bound(const wchar_t* library, const char* name) {
  const HMODULE module = LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (module == nullptr) return nullptr;
  // By way of the one function type every other converts to and from.
  return reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

}  // namespace gauge_host
