// One seedable random source, so a headless run with the same seed repeats to the bit.
#pragma once

#include <cstdint>

namespace sr {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0x5eed) { Seed(seed); }
  void Seed(std::uint64_t seed);

  // Uniform int in [min, maxExclusive); min when the range is empty.
  int Range(int min, int maxExclusive);
  // Uniform float in [min, max], both ends included.
  float Range(float min, float max);
  // Uniform float in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }

 private:
  std::uint64_t Next();
  std::uint64_t state_[2];
};

}  // namespace sr
