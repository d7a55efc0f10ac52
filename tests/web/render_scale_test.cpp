#include "web/render_scale.h"

#include <gtest/gtest.h>

namespace sr {
namespace {

constexpr double kFast = 1.0 / 60, kSlow = 1.0 / 25;

// Feeds `windows` whole judging windows of frames each `frame` long; how often the scale changed.
int Feed(RenderScale& scale, double frame, int windows) {
  int changes = 0;
  for (int i = 0; i < windows * RenderScale::kWindow; ++i) changes += scale.AddFrame(frame) ? 1 : 0;
  return changes;
}

// Windows of fast frames that add up to `seconds`.
int FastWindows(double seconds) {
  return static_cast<int>(seconds / (kFast * RenderScale::kWindow) + 0.5);
}

TEST(RenderScale, CapsTheDevicePixelsAndLetsThemAllThroughWhenOff) {
  RenderScale scale;
  EXPECT_DOUBLE_EQ(scale.PixelRatio(3), 2);
  EXPECT_DOUBLE_EQ(scale.PixelRatio(1.5), 1.5);
  scale.Enable(false);
  EXPECT_DOUBLE_EQ(scale.PixelRatio(3), 3);
}

TEST(RenderScale, LongFramesLowerItToAFloorAndShortOnesRaiseItBackWithGrowingPatience) {
  RenderScale scale;
  EXPECT_EQ(Feed(scale, kFast, 20), 0) << "fast frames at full scale change nothing";

  EXPECT_EQ(Feed(scale, kSlow, 1), 1);
  EXPECT_DOUBLE_EQ(scale.scale(), RenderScale::kStep);
  Feed(scale, kSlow, 20);
  EXPECT_DOUBLE_EQ(scale.scale(), RenderScale::kLeast) << "it stops at its floor";
  EXPECT_DOUBLE_EQ(scale.PixelRatio(3), 1) << "and never draws fewer pixels than CSS pixels";
  EXPECT_DOUBLE_EQ(scale.PixelRatio(1), 1);
  EXPECT_DOUBLE_EQ(scale.PixelRatio(0.75), 0.75);

  // Fast again: a step up once the first wait is over, then more, up to the full scale.
  EXPECT_EQ(Feed(scale, kFast, FastWindows(RenderScale::kFirstWait) - 1), 0);
  EXPECT_EQ(Feed(scale, kFast, 1), 1);
  Feed(scale, kFast, 60);
  EXPECT_DOUBLE_EQ(scale.scale(), 1);

  // A step up that brings long frames back: the next try waits twice as long.
  Feed(scale, kSlow, 1);
  EXPECT_EQ(Feed(scale, kFast, FastWindows(RenderScale::kFirstWait)), 1);
  EXPECT_EQ(Feed(scale, kSlow, 1), 1) << "that step was one too many";
  EXPECT_EQ(Feed(scale, kFast, FastWindows(RenderScale::kFirstWait)), 0);
  EXPECT_EQ(Feed(scale, kFast, FastWindows(RenderScale::kFirstWait)), 1);

  // Stalls (a hidden page) count for nothing.
  RenderScale other;
  EXPECT_EQ(Feed(other, 2.0, 10), 0);
  EXPECT_DOUBLE_EQ(other.scale(), 1);
}

}  // namespace
}  // namespace sr
