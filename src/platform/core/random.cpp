/*
 * Draws ints and floats from a script while it lasts, then from a 128-bit generator state. Range
 * asks NextScripted first, so scripted draws do not advance the generator.
 */
#include "platform/core/random.h"

#include <cmath>

namespace sr {

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
  // SplitMix advances seed by reference and maps distinct inputs to distinct outputs, so the two
  // words differ and cannot both be zero, a state the generator would never leave.
  state_[0] = SplitMix(seed);
  state_[1] = SplitMix(seed);
}

// xorshift128+: fast, and the same sequence on every platform (unlike the std distributions).
std::uint64_t Random::Next() {
  std::uint64_t s1 = state_[0];
  const std::uint64_t s0 = state_[1];
  state_[0] = s0;
  s1 ^= s1 << 23;
  state_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
  return state_[1] + s0;
}

void Random::Script(std::initializer_list<double> values) {
  script_.assign(values);
  scriptRead_ = 0;
}

bool Random::NextScripted(double& out) {
  if (scriptRead_ >= script_.size()) return false;
  out = script_[scriptRead_++];
  return true;
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  if (double v; NextScripted(v)) {
    const double whole = std::floor(v);
    if (!(whole >= min)) return min;  // NaN too
    // For Range(0, 10), 9.7 gives 9 and 12 gives 9; comparing as doubles first keeps the cast in
    // range.
    return whole >= maxExclusive - 1 ? maxExclusive - 1 : static_cast<int>(whole);
  }
  // Widened to 64 bits, as the distance from INT_MIN to INT_MAX does not fit an int.
  const std::uint64_t span =
      static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
  return static_cast<int>(min + static_cast<std::int64_t>(Next() % span));
}

float Random::Range(float min, float max) {
  if (double v; NextScripted(v)) {
    if (!(v >= min)) return min;
    return v >= max ? max : static_cast<float>(v);
  }
  // 24 random bits over [0, 2^24] inclusive, so both ends can come up.
  const double u = static_cast<double>(Next() % ((1u << 24) + 1)) / static_cast<double>(1u << 24);
  return static_cast<float>(min + (static_cast<double>(max) - min) * u);
}

}  // namespace sr
