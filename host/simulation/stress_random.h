// The random numbers stress lives are drawn from: SplitMix64 (Steele, Lea
// and Flood, "Fast splittable pseudorandom number generators", 2014),
// written out here so that a seed gives the same lives on every machine and
// with every C++ library (the std:: distributions differ between them).
#pragma once

#include <cstdint>

namespace gauge_host {

class StressRandom {
 public:
  explicit StressRandom(std::uint64_t state) : state_(state) {}

  // Each life draws from a state of its own: the run's seed above, the
  // life's number below, so that life k is the same whatever came before.
  static StressRandom for_life(std::uint32_t seed, std::uint32_t life) {
    return StressRandom((std::uint64_t{seed} << 32) | life);
  }

  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }

  // Uniform over 0 to n - 1 (n > 0): draws past the last whole multiple of
  // n are drawn again, so no number is likelier than another.
  std::uint32_t below(std::uint32_t n) {
    const std::uint64_t whole = UINT64_MAX - UINT64_MAX % n;
    std::uint64_t x = next();
    while (x >= whole) x = next();
    return static_cast<std::uint32_t>(x % n);
  }

 private:
  std::uint64_t state_;
};

}  // namespace gauge_host
