// A bar showing a value between a minimum and a maximum (the level progress bar).
#pragma once

#include "platform/core/behaviour.h"

namespace sr {

class Slider : public Behaviour {
 public:
  [[nodiscard]] float value() const { return value_; }
  // Clamped to minValue..maxValue; NaN counts as 0.
  void value(float v);
  [[nodiscard]] float minValue() const { return min_; }
  [[nodiscard]] float maxValue() const { return max_; }
  // Sets both bounds (swapped when given the wrong way round) and clamps the value into them.
  void SetRange(float min, float max);
  // Where the value lies between the bounds, 0..1 (0 when the bounds coincide).
  [[nodiscard]] float normalizedValue() const;

 private:
  float value_ = 0;
  float min_ = 0;
  float max_ = 1;
};

}  // namespace sr
