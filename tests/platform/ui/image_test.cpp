#include <gtest/gtest.h>

#include <limits>

#include "platform/core/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"

namespace sr {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(Image, FillAmountIsClampedToZeroToOneAndNaNGivesZero) {
  Engine engine;
  Image& image = NewObject("Bar").Add<Image>();
  EXPECT_EQ(image.fillAmount(), 1.0f);
  const struct {
    float in, out;
  } cases[] = {{0.25f, 0.25f}, {1.0f, 1.0f},  {1.5f, 1.0f}, {-0.1f, 0.0f},
               {kInf, 1.0f},   {-kInf, 0.0f}, {kNaN, 0.0f}};
  for (const auto& c : cases) {
    image.fillAmount(0.5f);
    image.fillAmount(c.in);
    EXPECT_EQ(image.fillAmount(), c.out) << "fed " << c.in;
  }
}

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
  EXPECT_EQ(slider.value(), 2.0f);
  slider.value(6);
  EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.5f);
}

}  // namespace
}  // namespace sr
