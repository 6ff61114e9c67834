/*
 * Steers which GaugeSound library is found by moving the process's DLL search folder, and keeps
 * counts that are raised through three exported functions. Choosing a library also clears the
 * counts.
 */
#include "tests/support/sound_library.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "runtime/module_interface.h"

namespace {
SoundCounts counts;
}

extern "C" {
// C linkage keeps these names unmangled, so a library can look them up by name in the program.
__declspec(dllexport) void sound_library_attached() { ++counts.attached; }
__declspec(dllexport) void sound_library_detached() { ++counts.detached; }
__declspec(dllexport) void sound_library_terminated() { ++counts.terminated; }
}

const char* sound_library_folder(SoundLibrary kind) {
  switch (kind) {
    case SoundLibrary::full: return "full";
    case SoundLibrary::without_terminate: return "without_terminate";
    case SoundLibrary::without_play_stop: return "without_play_stop";
    case SoundLibrary::refusing_load: return "refusing_load";
    case SoundLibrary::not_a_library: return "not_a_library";
    case SoundLibrary::absent: break;
  }
  return "absent";
}

void use_sound_library(SoundLibrary kind) {
  // Windows would reuse a loaded library of the same name whatever the search folder, so this
  // comes first.
  ASSERT_FALSE(sound_library_loaded()) << "a GaugeSound library is still loaded";
  const std::string folder = std::string(SOUND_LIBRARY_ROOT) + "/" + sound_library_folder(kind);
  ASSERT_TRUE(SetDllDirectoryA(folder.c_str()));
  reset_sound_counts();
}

// Asking for the handle this way does not add a reference, so the check itself never keeps the
// library loaded.
bool sound_library_loaded() { return GetModuleHandleA(sound_library_name) != nullptr; }
SoundCounts sound_counts() { return counts; }
void reset_sound_counts() { counts = {}; }
