// The records of check's stress lives (--stress, --stress-replay): what a
// worker is asked to play, the mark it sends before each life and what it
// answers. Data only: the supervisor builds and reads them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/simulation/life_calls.h"

namespace gauge_host {

struct StressRequest {
  std::uint32_t seed = 0;
  std::uint32_t lives = 0;         // random lives 0 to lives - 1 of the seed ...
  std::vector<std::string> given;  // ... or these, in order, when there are any
  double seconds = 0.0;            // no life starts past this long

  template <class Io>
  void fields(Io& io) {
    io(seed, lives, given, seconds);
  }
};

// Sent before each life: which it is and its text.
struct StressMark {
  std::uint32_t index = 0;
  std::string life;

  template <class Io>
  void fields(Io& io) {
    io(index, life);
  }
};

// A call that answered otherwise than the same call before it.
struct StressContradiction {
  std::uint32_t life = 0;  // its index among the lives run
  LifeCall call;           // the call that answered otherwise
  std::string text;        // what it answered, and what before

  template <class Io>
  void fields(Io& io) {
    io(life, call, text);
  }
};

struct StressResult {
  std::uint32_t lives_run = 0;
  std::optional<StressContradiction> contradiction;  // the first; the lives stop there
  std::optional<std::string> refused;                 // a given life the host could not make of this gauge

  template <class Io>
  void fields(Io& io) {
    io(lives_run, contradiction, refused);
  }
};

}  // namespace gauge_host
