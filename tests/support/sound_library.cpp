#include "tests/support/sound_library.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {
SoundCounts counts;
}

extern "C" {
__declspec(dllexport) void sound_library_attached() { ++counts.attached; }
__declspec(dllexport) void sound_library_detached() { ++counts.detached; }
__declspec(dllexport) void sound_library_terminated() { ++counts.terminated; }
}

void use_sound_library(SoundLibrary kind) {
  ASSERT_FALSE(sound_library_loaded()) << "a GaugeSound library is still loaded";
  const char* folder = kind == SoundLibrary::full               ? "full"
                       : kind == SoundLibrary::without_terminate ? "without_terminate"
                                                                 : "absent";
  ASSERT_TRUE(SetDllDirectoryA((std::string(SOUND_LIBRARY_ROOT) + "/" + folder).c_str()));
  reset_sound_counts();
}

bool sound_library_loaded() { return GetModuleHandleA("GaugeSound") != nullptr; }
SoundCounts sound_counts() { return counts; }
void reset_sound_counts() { counts = {}; }
