/*
 * Feeds an image's fill amount ordinary, out-of-range, infinite and NaN values and checks that the
 * stored result stays between 0 and 1.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/core/engine.h"
#include "platform/ui/image.h"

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
    // Starting from 0.5, which no case expects, exposes a setter that merely ignores a bad value.
    image.fillAmount(0.5f);
    image.fillAmount(c.in);
    EXPECT_EQ(image.fillAmount(), c.out) << "fed " << c.in;
  }
}

}  // namespace
}  // namespace sr
