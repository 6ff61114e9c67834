// A `make bench` yardstick: the least any gauge module is beside its
// resources. The entry routine every module has, and the four KERNEL32
// functions every service handler imports, bound by the loader; no records,
// no runtime, no exports.
#include <windows.h>

extern "C" {
BOOL WINAPI dll_entry(HINSTANCE, DWORD, LPVOID) { return TRUE; }

// Named once each, so that the import table lists them as a module's does.
__attribute__((used)) void* const least_module_imports[] = {
    reinterpret_cast<void*>(&LoadLibraryA), reinterpret_cast<void*>(&GetModuleHandleA),
    reinterpret_cast<void*>(&GetProcAddress), reinterpret_cast<void*>(&FreeLibrary)};
}
