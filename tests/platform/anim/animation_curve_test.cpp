#include <gtest/gtest.h>

#include <limits>

#include "platform/anim/animation_curve.h"

namespace sr {
namespace {

using Key = AnimationCurve::Key;

TEST(AnimationCurve, EvaluatesHermiteSegmentsAndClampsOutsideTheKeys) {
  // 0..2 rises from 0 to 10 with slope 5 at both ends (a straight line); 2..4 falls to 4 leaving
  // with slope 6 and arriving flat. Keys are given out of order on purpose.
  const AnimationCurve curve({{2, 10, 5, 6}, {0, 0, 5, 5}, {4, 4, 0, 0}});
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float t;
    float expected;
  } cases[] = {
      {-1, 0},
      {0, 0},
      {1, 5},
      {0.5f, 2.5f},
      // Midpoint of 2..4: (10 + 4) / 2 + length 2 x (6 - 0) / 8.
      {3, 8.5f},
      {2, 10},
      {4, 4},
      {100, 4},
      {-inf, 0},
      {inf, 4},
      {nan, 4},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(curve.Evaluate(c.t), c.expected) << "t = " << c.t;
}

TEST(AnimationCurve, FewKeysAndStepsGiveConstants) {
  EXPECT_EQ(AnimationCurve().Evaluate(3), 0) << "no keys";
  const AnimationCurve single({{5, 7, 100, -100}});
  for (float t : {-10.0f, 5.0f, 50.0f}) EXPECT_EQ(single.Evaluate(t), 7) << "t = " << t;

  AnimationCurve step;
  step.AddKey({1, 3, 0, std::numeric_limits<float>::infinity()});
  step.AddKey({0, 1, 0, 0});  // lands before the first key
  EXPECT_EQ(step.keys().front().time, 0);
  EXPECT_FLOAT_EQ(step.Evaluate(0.5f), 2) << "flat tangents: the midpoint is the mean";
  step.AddKey({2, 9, std::numeric_limits<float>::infinity(), 0});
  EXPECT_EQ(step.Evaluate(1.5f), 3) << "an infinite tangent holds the segment's start value";
  EXPECT_EQ(step.Evaluate(2), 9);
}

}  // namespace
}  // namespace sr
