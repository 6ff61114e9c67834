// Chooses which GaugeSound.dll the modules find, and counts what the test
// sound libraries report (see tests/fixtures/sound).
#pragma once

enum class SoundLibrary {
  absent,
  full,
  without_terminate,
  without_play_stop,  // TerminateSounds only
  refusing_load,      // its entry routine fails the process attach
  not_a_library,      // a file named GaugeSound.dll holding no image
};
const char* sound_library_folder(SoundLibrary kind);

// Points the DLL search at that kind's folder. Fails the test if a
// GaugeSound library is still loaded from an earlier test.
void use_sound_library(SoundLibrary kind);

bool sound_library_loaded();

struct SoundCounts {
  int attached = 0;
  int detached = 0;
  int terminated = 0;
};
SoundCounts sound_counts();
void reset_sound_counts();
