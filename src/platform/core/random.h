// One seedable random source, so a headless run with the same seed repeats to the bit. Tests can
// script the next draws to reach exact odds bands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace sr {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0x5eed) { Seed(seed); }
  void Seed(std::uint64_t seed);

  // Uniform int in [min, maxExclusive); min when the range is empty (no draw is made then).
  int Range(int min, int maxExclusive);
  // Uniform float in [min, max], both ends included.
  float Range(float min, float max);
  // Uniform float in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }

  // For tests: the next draws return `values` in order, each clamped into its call's range (an
  // int draw takes the whole part). Once they are used up, draws come from the generator again.
  void Script(std::initializer_list<double> values);
  // Scripted values not drawn yet.
  [[nodiscard]] std::size_t ScriptedLeft() const { return script_.size() - scriptRead_; }

 private:
  std::uint64_t Next();
  // The next scripted value into `out`; false when none is left.
  bool NextScripted(double& out);

  std::uint64_t state_[2];
  std::vector<double> script_;
  std::size_t scriptRead_ = 0;
};

}  // namespace sr
