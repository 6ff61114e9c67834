/*
 * Replays the service codes on a model of the loader's count. No count is stored: references()
 * adds up the owning bindings and the outside holders, and loaded() tests that sum. The order
 * therefore matters: take() looks at loaded() before it sets the flags, while give_back() must run
 * after the reference is dropped.
 */
#include "tests/soak/sound_ownership_model.h"

SoundOwnershipModel::SoundOwnershipModel(std::size_t modules, Library library)
    : library_(library), bindings_(modules) {}

int SoundOwnershipModel::references() const {
  int count = other_references_;
  for (const Binding& b : bindings_) count += b.owns ? 1 : 0;
  return count;
}

void SoundOwnershipModel::take(Binding& binding) {
  if (!loaded()) ++loads_;
  binding.holds = binding.owns = true;
}

void SoundOwnershipModel::give_back() {
  if (!loaded()) ++unloads_;
}

void SoundOwnershipModel::service(std::size_t module, std::uint32_t code) {
  Binding& b = bindings_[module];
  switch (code) {
    case 4:  // loads only while the binding is empty
      if (!b.holds && library_.loadable) take(b);
      break;
    case 6:  // looks it up first, loads only when nothing is loaded
      if (loaded()) {
        // Leaves `owns` alone: a module that loaded the library earlier keeps its reference, and
        // another takes none.
        b.holds = true;
      } else if (library_.loadable) {
        take(b);
      } else {
        b = {};
      }
      break;
    case 12: {
      // A release with nothing loaded first loads the library, so this one call raises both loads_
      // and unloads_ by one.
      if (!loaded() && library_.loadable) take(b);
      if (loaded() && library_.has_terminate) ++terminate_calls_;
      const bool owned = b.owns;
      b = {};
      if (owned) give_back();
      break;
    }
    default:
      break;
  }
}

void SoundOwnershipModel::other_holder_loads() {
  if (!library_.loadable) return;
  if (!loaded()) ++loads_;
  ++other_references_;
}

void SoundOwnershipModel::other_holder_frees() {
  if (other_references_ == 0) return;
  --other_references_;
  give_back();
}

std::string SoundOwnershipModel::describe() const {
  std::string text = "expected references " + std::to_string(references()) + "; modules holding/owning:";
  for (std::size_t i = 0; i < bindings_.size(); ++i) {
    text += ' ';
    text += std::to_string(i);
    text += bindings_[i].holds ? 'h' : '-';
    text += bindings_[i].owns ? 'o' : '-';
  }
  return text;
}
