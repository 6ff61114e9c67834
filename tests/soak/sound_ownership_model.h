// What the loader must show of GaugeSound after each service call, worked
// out from how the modules bind it: a module holds the library after a bind
// (4) or an update (6), and holds a reference of its own only when it loaded
// the library itself. An update finding the library loaded by someone else
// takes no reference; a release (12) gives back only a reference the module
// took, so that it never unloads the library under another holder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class SoundOwnershipModel {
 public:
  struct Library {
    bool loadable = true;       // LoadLibraryA("GaugeSound") succeeds
    bool has_terminate = true;  // it exports TerminateSounds
  };

  SoundOwnershipModel(std::size_t modules, Library library);

  // Service code `code` reaches module `module`.
  void service(std::size_t module, std::uint32_t code);
  // A holder outside the panel (the test itself) loads or frees the library.
  void other_holder_loads();
  void other_holder_frees();

  int references() const;  // the loader's count while loaded
  bool loaded() const { return references() > 0; }
  bool owns(std::size_t module) const { return bindings_[module].owns; }
  int loads() const { return loads_; }      // times the library came into the process
  int unloads() const { return unloads_; }  // times it left
  int terminate_calls() const { return terminate_calls_; }
  // One line per module, for failure messages.
  std::string describe() const;

 private:
  struct Binding {
    bool holds = false;
    bool owns = false;
  };
  void take(Binding& binding);
  void give_back();

  Library library_;
  std::vector<Binding> bindings_;
  int other_references_ = 0;
  int loads_ = 0;
  int unloads_ = 0;
  int terminate_calls_ = 0;
};
