// A `make bench` yardstick: a module's resources and the entry routine every
// module has, nothing else. Set beside the library with no code, it shows
// what the entry routine and the code section holding it cost the loader.
#include <windows.h>

extern "C" BOOL WINAPI dll_entry(HINSTANCE, DWORD, LPVOID) { return TRUE; }
