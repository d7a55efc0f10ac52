/*
 * Keeps a value inside bounds that stay ordered and free of NaN.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace sr {

void Slider::value(float v) {
  value_ = std::clamp(std::isnan(v) ? 0.0f : v, min_, max_);
}

void Slider::SetRange(float min, float max) {
  if (std::isnan(min)) min = 0;
  if (std::isnan(max)) max = 0;
  if (max < min) std::swap(min, max);
  min_ = min;
  max_ = max;
  // Clamps the old value again: 5 in 0..10 becomes 3 when the range shrinks to 0..3.
  value(value_);
}

float Slider::normalizedValue() const {
  return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f;
}

}  // namespace sr
