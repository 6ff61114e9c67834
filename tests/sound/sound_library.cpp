// Stand-ins for the optional sound library, built as GaugeSound.dll in one
// folder per kind. They report loads and TerminateSounds calls to the test
// program through functions it exports, so the counts survive an unload.
#include <windows.h>

namespace {
void report(const char* hook) {
  using Hook = void (*)();
  if (auto fn = reinterpret_cast<Hook>(GetProcAddress(GetModuleHandleA(nullptr), hook))) fn();
}
}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) report("sound_library_attached");
#ifdef REFUSE_LOAD
  // The loader unloads a library whose attach fails without a detach call.
  if (reason == DLL_PROCESS_ATTACH) return FALSE;
#endif
  if (reason == DLL_PROCESS_DETACH) report("sound_library_detached");
  return TRUE;
}

#ifndef WITHOUT_PLAY_STOP
__declspec(dllexport) int GaugePlaySound(int) { return 0; }
__declspec(dllexport) int GaugeStopSound(int) { return 0; }
#endif

#ifndef WITHOUT_TERMINATE_SOUNDS
__declspec(dllexport) void TerminateSounds() { report("sound_library_terminated"); }
#endif
}
