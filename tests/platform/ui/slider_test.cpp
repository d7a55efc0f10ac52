/*
 * Checks that a slider keeps its value inside its range, for infinite and NaN input and when the
 * range itself changes.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/core/engine.h"
#include "platform/ui/slider.h"

namespace sr {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(Slider, ValueStaysInsideItsRangeAndFollowsARangeChange) {
  Engine engine;
  Slider& slider = NewObject("Progress").Add<Slider>();
  slider.value(0.4f);
  EXPECT_FLOAT_EQ(slider.value(), 0.4f);
  slider.value(kInf);  // player / finish with a finish of 0
  EXPECT_EQ(slider.value(), 1.0f);
  slider.value(kNaN);
  EXPECT_EQ(slider.value(), 0.0f);

  slider.value(0.8f);
  slider.SetRange(10, 2);  // given the wrong way round
  EXPECT_EQ(slider.minValue(), 2.0f);
  EXPECT_EQ(slider.maxValue(), 10.0f);
  // The bounds were swapped into 2 to 10, so the old value 0.8 was raised to the new minimum.
  EXPECT_EQ(slider.value(), 2.0f);
  slider.value(6);
  // (6 - 2) / (10 - 2) = 0.5.
  EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.5f);
}

}  // namespace
}  // namespace sr
