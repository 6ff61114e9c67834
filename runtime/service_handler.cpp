#include "runtime/service_handler.h"

#include <windows.h>

#include "runtime/linkage.h"

namespace {

// The module's tie to the sound library. `owns_reference` tells whether the
// handle came with a reference this module took (a load) or is only a look-up:
// a module gives back only what it took, so that it can never unload the
// library under another module that still holds it.
struct SoundLibraryBinding {
  HMODULE library;
  FARPROC play_sound;
  FARPROC stop_sound;
  FARPROC terminate_sounds;
  bool owns_reference;
};

constinit SoundLibraryBinding binding = {};

// Use the library already loaded in the process; load it only when none is.
void acquire() {
  const HMODULE previous = binding.library;
  HMODULE library = GetModuleHandleA(sound_library_name);
  bool loaded = false;
  if (library == nullptr) {
    library = LoadLibraryA(sound_library_name);
    loaded = library != nullptr;
  }
  // A reference taken earlier still counts while it is the same library.
  binding.owns_reference = loaded || (binding.owns_reference && library == previous);
  binding.library = library;
}

void resolve() {
  if (binding.library == nullptr) {
    binding.play_sound = binding.stop_sound = binding.terminate_sounds = nullptr;
    return;
  }
  binding.play_sound = GetProcAddress(binding.library, sound_play_entry);
  binding.stop_sound = GetProcAddress(binding.library, sound_stop_entry);
  binding.terminate_sounds = GetProcAddress(binding.library, sound_terminate_entry);
}

void bind() {
  if (binding.library == nullptr) {
    binding.library = LoadLibraryA(sound_library_name);
    binding.owns_reference = binding.library != nullptr;
  }
  resolve();
}

void release() {
  acquire();
  resolve();
  if (binding.terminate_sounds != nullptr) {
    reinterpret_cast<void(WINAPI*)()>(binding.terminate_sounds)();
  }
  if (binding.library != nullptr && binding.owns_reference) FreeLibrary(binding.library);
  binding = {};
}

void hand_over(VariableRecord* record) {
  auto look_up = reinterpret_cast<LookUpVariableFn>(host_table_entry(look_up_variable_offset));
  if (look_up != nullptr) look_up(record);
}

}  // namespace

void handle_service(std::uint32_t service_code, VariableRecord* lookup) {
  switch (service_code) {
    case service_bind:
      bind();
      break;
    case service_update:
      acquire();
      resolve();
      if (lookup != nullptr) hand_over(lookup);
      break;
    case service_release:
      release();
      break;
    default:
      break;
  }
}

void GAUGE_CALL ServiceHandler(const GaugeHeader*, std::uint32_t service_code, std::uint32_t) {
  handle_service(service_code, nullptr);
}
