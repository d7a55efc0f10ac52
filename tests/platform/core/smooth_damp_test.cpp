/*
 * Steps SmoothDamp frame by frame and checks the motion it yields: steady approach without
 * overshoot, similar results at different frame rates, a speed limit, and finite output for zero
 * times. The velocity passed by reference carries the spring's state between calls, so a run must
 * keep handing in the same variable.
 */
#include "platform/core/smooth_damp.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sr {
namespace {

// Runs `seconds` of smoothing at a fixed frame step and returns where it ends.
Vec3 Smooth(Vec3 from, Vec3 to, float smoothTime, float dt, float seconds, Vec3& velocity,
            float maxSpeed = INFINITY) {
  Vec3 p = from;
  // Rounded because a float quotient can fall just short of a whole number, and truncating would
  // then lose a frame.
  const int frames = static_cast<int>(std::lround(seconds / dt));
  for (int i = 0; i < frames; ++i) p = SmoothDamp(p, to, velocity, smoothTime, dt, maxSpeed);
  return p;
}

TEST(SmoothDamp, ConvergesOnTheTargetWithoutEverPassingIt) {
  const Vec3 from{0, 0, 0}, to{10, -4, 2};
  const Vec3 dir = glm::normalize(to - from);
  for (float dt : {1 / 120.0f, 1 / 60.0f, 1 / 30.0f, 0.25f, 1.0f}) {
    SCOPED_TRACE(dt);
    Vec3 p = from, v{0};
    float lastAlong = 0;
    for (int i = 0; i < static_cast<int>(5 / dt); ++i) {
      p = SmoothDamp(p, to, v, 0.3f, dt);
      // Distance covered along the straight line to the target; it may neither shrink nor exceed
      // the full length.
      const float along = glm::dot(p - from, dir);
      ASSERT_GE(along, lastAlong - 1e-4f) << "moves back";
      ASSERT_LE(along, glm::length(to - from) + 1e-4f) << "overshoots";
      lastAlong = along;
    }
    EXPECT_LT(glm::length(to - p), 1e-3f);
  }
}

TEST(SmoothDamp, StartingVelocityTowardTheTargetDoesNotCarryItPast) {
  // At 50 units/s one step of 1/60 s would cover 0.83, so the second would pass the target at 1 if
  // nothing held it.
  Vec3 v{50, 0, 0};
  Vec3 p{0, 0, 0};
  for (int i = 0; i < 120; ++i) {
    p = SmoothDamp(p, {1, 0, 0}, v, 0.2f, 1 / 60.0f);
    ASSERT_LE(p.x, 1.0f);
  }
  EXPECT_NEAR(p.x, 1.0f, 1e-3f);
}

TEST(SmoothDamp, IsFrameRateIndependentWithinASmallTolerance) {
  const Vec3 from{0, 0, 0}, to{0, 0, 20};
  Vec3 v60{0}, v30{0}, v120{0};
  for (float seconds : {0.1f, 0.3f, 0.6f}) {
    SCOPED_TRACE(seconds);
    v60 = v30 = v120 = Vec3(0);
    const Vec3 a = Smooth(from, to, 0.4f, 1 / 60.0f, seconds, v60);
    const Vec3 b = Smooth(from, to, 0.4f, 1 / 30.0f, seconds, v30);
    const Vec3 c = Smooth(from, to, 0.4f, 1 / 120.0f, seconds, v120);
    // The allowance is 2% of the 20-unit path, or 0.4 units; against 120 frames per second it is
    // 0.2.
    EXPECT_NEAR(a.z, b.z, 0.02f * 20);
    EXPECT_NEAR(a.z, c.z, 0.01f * 20);
    EXPECT_NEAR(glm::length(v60 - v30), 0, 0.03f * glm::length(v60));
  }
}

TEST(SmoothDamp, MaxSpeedCapsTheDistancePerSecond) {
  Vec3 v{0};
  // One second at a cap of 5 allows 5 units out of 100.
  const Vec3 p = Smooth({0, 0, 0}, {100, 0, 0}, 0.1f, 1 / 60.0f, 1.0f, v, 5.0f);
  EXPECT_GT(p.x, 4.0f);
  EXPECT_LE(p.x, 5.0f + 1e-3f);
  EXPECT_LE(glm::length(v), 5.0f + 1e-3f);

  Vec3 still{0};
  // A negative limit leaves the point where it is.
  EXPECT_EQ(SmoothDamp({1, 2, 3}, {9, 9, 9}, still, 0.1f, 1 / 60.0f, -1.0f), Vec3(1, 2, 3));
}

TEST(SmoothDamp, DegenerateTimesStayFinite) {
  Vec3 v{0};
  // Zero smoothing time is floored, so the point all but lands on the target at once.
  const Vec3 snapped = SmoothDamp({0, 0, 0}, {3, 0, 0}, v, 0.0f, 1 / 60.0f);
  EXPECT_NEAR(snapped.x, 3.0f, 1e-2f);
  EXPECT_LE(snapped.x, 3.0f);
  EXPECT_TRUE(std::isfinite(v.x));

  v = {1, 1, 1};
  EXPECT_EQ(SmoothDamp({0, 0, 0}, {3, 0, 0}, v, 0.3f, 0.0f), Vec3(0, 0, 0));
  EXPECT_EQ(v, Vec3(1, 1, 1)) << "a frozen frame keeps the spring's state";

  v = Vec3(0);
  const Vec3 p = SmoothDamp({0, 0, 0}, {0, 0, 0}, v, 0.3f, 1 / 60.0f);
  EXPECT_EQ(p, Vec3(0));
  EXPECT_EQ(v, Vec3(0));
}

}  // namespace
}  // namespace sr
