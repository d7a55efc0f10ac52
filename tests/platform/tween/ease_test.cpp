#include "platform/tween/ease.h"

#include <gtest/gtest.h>

#include <string>

namespace sr {
namespace {

struct EaseCase {
  Ease ease;
  const char* name;
  float at0, atHalf, at1;
};

// Reference values of the standard curves (back curves with the usual 1.70158 overshoot).
constexpr EaseCase kCases[] = {
    {Ease::Linear, "Linear", 0, 0.5f, 1},         {Ease::InQuad, "InQuad", 0, 0.25f, 1},
    {Ease::OutQuad, "OutQuad", 0, 0.75f, 1},      {Ease::InOutQuad, "InOutQuad", 0, 0.5f, 1},
    {Ease::InOutSine, "InOutSine", 0, 0.5f, 1},   {Ease::InBack, "InBack", 0, -0.0876975f, 1},
    {Ease::OutBack, "OutBack", 0, 1.0876975f, 1},
};

TEST(Ease, EveryCurveMatchesReferenceAtStartMiddleAndEnd) {
  for (const EaseCase& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EaseValue(c.ease, 0.0f), c.at0);  // exact: tweens must start and end on their values
    EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.atHalf, 1e-6f);
    EXPECT_EQ(EaseValue(c.ease, 1.0f), c.at1);
    EXPECT_EQ(ParseEase(c.name), c.ease);
  }
}

TEST(Ease, QuarterPointsShowTheCurveShapes) {
  EXPECT_NEAR(EaseValue(Ease::InOutQuad, 0.25f), 0.125f, 1e-6f);
  EXPECT_NEAR(EaseValue(Ease::InOutQuad, 0.75f), 0.875f, 1e-6f);
  EXPECT_NEAR(EaseValue(Ease::InOutSine, 0.25f), 0.1464466f, 1e-6f);
  EXPECT_LT(EaseValue(Ease::InBack, 0.25f), 0.0f);   // pulls back before leaving
  EXPECT_GT(EaseValue(Ease::OutBack, 0.75f), 1.0f);  // overshoots before settling
}

TEST(Ease, DefaultIsOutQuadAndUnknownNamesAreRejected) {
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
  EXPECT_FALSE(ParseEase("outquad").has_value());
  EXPECT_FALSE(ParseEase("").has_value());
}

}  // namespace
}  // namespace sr
