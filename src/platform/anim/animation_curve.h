// A keyframed float curve: designer-authored keys joined by cubic Hermite segments. The shooting
// stats map their point totals through curves like this.
#pragma once

#include <vector>

namespace sr {

class AnimationCurve {
 public:
  struct Key {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope (value per unit time) arriving at this key
    float outTangent = 0;  // slope leaving this key
  };

  AnimationCurve() = default;
  // Keys in any order; they are kept sorted by time (keys at equal times keep their given order).
  explicit AnimationCurve(std::vector<Key> keys);

  // Inserts a key at its place in time order.
  void AddKey(const Key& key);
  [[nodiscard]] const std::vector<Key>& keys() const { return keys_; }

  // Value at `time`: 0 without keys, the only key's value with one, the first or last key's value
  // before or after the keys, else the Hermite segment that holds `time`. A segment whose tangents
  // are not finite holds its start value (a step). Allocates nothing.
  [[nodiscard]] float Evaluate(float time) const;

 private:
  std::vector<Key> keys_;
};

}  // namespace sr
