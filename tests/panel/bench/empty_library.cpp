// The yardstick for the modules' cost: a library made by the same toolchain
// with the same options, whose entries do nothing but what the host's calls
// minimally need (a value callback must still hand back its value).
#include <windows.h>

#include <cstdint>

#include "runtime/module_interface.h"

extern "C" {
BOOL WINAPI dll_entry(HINSTANCE, DWORD, LPVOID) { return TRUE; }

void __stdcall empty_service(const void*, std::uint32_t, std::uint32_t) {}

double __stdcall empty_value(const void* element) {
  return *reinterpret_cast<const double*>(static_cast<const char*>(element) + first_value_offset);
}
}
