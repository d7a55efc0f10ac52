/*
 * Builds small scenes for the scenery behaviours, advances them by a fixed frame time and compares
 * the result with a value worked out independently. The first tests cover rotation and texture
 * scrolling or tiling on single objects. The tentacle tests share a fixture that extends the basic
 * one with a target, a line and a chain of points, and they look at the chain at rest, in motion
 * and after being stopped.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <vector>

#include "platform/core/headless_host.h"
#include "platform/core/smooth_damp.h"
#include "platform/render/line_renderer.h"
#include "platform/render/renderer.h"
#include "scenery/ground_texture_adjuster.h"
#include "scenery/hexagon_shine_movement.h"
#include "scenery/rotation.h"
#include "scenery/tentacle.h"

namespace sr {
namespace {

class Scenery : public ::testing::Test {
 protected:
  Engine engine;
  // At 0.02 s a frame, 50 frames make one second and 250 make five.
  HeadlessHost host{engine, 0.02f};
};

TEST_F(Scenery, RotationSpinsAboutItsOwnUpAxis) {
  GameObject& spinner = NewObject("Spinner");
  spinner.transform().eulerAngles({90, 0, 0});  // its own up now points along world -z
  spinner.Add<Rotation>().speed = 45;
  host.RunFrames(50);  // 1 s
  // The spin is multiplied on the right, so it turns about the object's own tilted axis; the other
  // order would turn it about the world's up.
  const Quat expected =
      EulerToQuat({90, 0, 0}) * glm::angleAxis(glm::radians(45.0f), Vec3(0, 1, 0));
  // A quaternion and its negative are the same rotation, hence the absolute value: 1 means equal.
  EXPECT_NEAR(glm::abs(glm::dot(spinner.transform().rotation(), expected)), 1, 1e-5f);
}

TEST_F(Scenery, GroundTextureRepeatsMirroredOncePerTenUnitsOfWorldLength) {
  struct Case {
    float parentZ, localZ, expectedY;
  };
  // The last case has the same world length as the first, 2 * 10 = 20, and so the same -20 / 10 =
  // -2, which shows that the parent's scale counts.
  for (const Case& c : {Case{1, 20, -2}, Case{1, 100, -10}, Case{2, 10, -2}}) {
    GameObject& parent = NewObject("Road");
    parent.transform().localScale({1, 1, c.parentZ});
    GameObject& ground = NewObject("Ground", &parent.transform());
    ground.transform().localScale({4, 1, c.localZ});
    Renderer& renderer = ground.Add<Renderer>();
    ground.Add<GroundTextureAdjuster>();
    host.RunFrames(1);
    EXPECT_EQ(renderer.material().mainTextureScale, Vec2(1, c.expectedY))
        << c.parentZ << " x " << c.localZ;
  }
}

TEST_F(Scenery, HexagonShineDriftsTheEmissionMapDiagonally) {
  GameObject& tiles = NewObject("Hexagons");
  Renderer& renderer = tiles.Add<Renderer>();
  tiles.Add<HexagonShineMovement>();
  host.RunFrames(50);
  const Vec2 offset = renderer.material().GetTextureOffset("_EmissionMap");
  // One second of drift at 0.05 a second on each axis; the main texture must not move with it.
  EXPECT_NEAR(offset.x, 0.05f, 1e-5f);
  EXPECT_NEAR(offset.y, 0.05f, 1e-5f);
  EXPECT_EQ(renderer.material().mainTextureOffset, Vec2(0, 0));
}

// A tentacle of `length` points hanging from a target to its right, drawn by its own line.
class TentacleScene : public Scenery {
 protected:
  Tentacle& Make(int length) {
    GameObject& target = NewObject("Target");
    target.transform().position({0, 2, 0});
    GameObject& object = NewObject("Tentacle");
    // Away from the target, so that the starting pose and the settled pose cannot be confused.
    object.transform().position({5, 0, 0});
    line = &object.Add<LineRenderer>();
    Tentacle& t = object.Add<Tentacle>();
    t.length = length;
    t.lineRend = line;
    t.targetDir = &target.transform();
    t.targetDist = 0.5f;
    t.smoothSpeed = 0.05f;
    t.trailSpeed = 40;
    return t;
  }
  LineRenderer* line = nullptr;
};

TEST_F(TentacleScene, StartsCollapsedOnItselfAndALonePointIsPinnedToTheTarget) {
  Tentacle& one = Make(1);
  // Called directly so the starting pose can be read before a frame moves the point.
  one.OnFirstFrame();
  ASSERT_EQ(one.segmentPoses.size(), 1u);
  EXPECT_EQ(one.segmentPoses[0], Vec3(5, 0, 0));
  host.RunFrames(1);
  ASSERT_EQ(line->pointCount(), 1);
  EXPECT_EQ(line->Point(0), Vec3(0, 2, 0));
}

TEST_F(TentacleScene, PointsTrailAfterTheTargetAndSettleAtTheirSpacing) {
  Tentacle& t = Make(5);
  const auto settled = [&](Vec3 target) {
    for (int i = 0; i < 5; ++i) {
      // Point i rests 0.5 * i along x from the target, so the fifth lies 2 units out.
      EXPECT_NEAR(glm::length(t.segmentPoses[i] - (target + Vec3(0.5f * i, 0, 0))), 0, 1e-3f) << i;
      EXPECT_EQ(line->Point(i), t.segmentPoses[i]);
    }
  };
  host.RunFrames(250);  // 5 s: long past every smoothing time
  ASSERT_EQ(line->pointCount(), 5);
  settled({0, 2, 0});
  t.targetDir->position({0, 2, 10});
  // 0.1 s after the jump the chain is still moving, which is when the lag can be seen.
  host.RunFrames(5);
  // Each point follows the one before it, so the chain lags more toward its tip.
  for (int i = 1; i < 5; ++i) EXPECT_LT(t.segmentPoses[i].z, t.segmentPoses[i - 1].z) << i;
  host.RunFrames(250);
  settled({0, 2, 10});
  // Stopping removes the spacing as well: the points all end on the target itself.
  t.stop = true;
  host.RunFrames(100);
  for (int i = 0; i < 5; ++i)
    EXPECT_NEAR(glm::length(t.segmentPoses[i] - Vec3(0, 2, 10)), 0, 1e-3f) << i;
}

// Stopped, every point heads for the target itself, point i with the smoothing time
// i / trailSpeed + 0.0001 (the base smoothing time plays no part).
TEST_F(TentacleScene, AStoppedTentacleCollapsesOntoTheTargetByItsTrailTimes) {
  Tentacle& t = Make(4);
  // Made large so that any use of the base smoothing time would slow the points visibly.
  t.smoothSpeed = 1;
  host.RunFrames(250);
  t.stop = true;
  t.targetDir->position({0, 2, 6});
  for (int frame = 0; frame < 10; ++frame) {
    // Copies from before the frame, because the frame overwrites both and the expected step has to
    // start from the old values.
    std::vector<Vec3> poses = t.segmentPoses, velocities = t.segmentV;
    host.RunFrames(1);
    const Vec3 target = t.targetDir->position();
    for (std::size_t i = 1; i < poses.size(); ++i) {
      // Point 2, for example, smooths over 2 / 40 + 0.0001 = 0.0501 s.
      const Vec3 want = SmoothDamp(poses[i], target, velocities[i],
                                   static_cast<float>(i) / t.trailSpeed + 0.0001f, 0.02f);
      EXPECT_LT(glm::length(t.segmentPoses[i] - want), 1e-5f)
          << "frame " << frame << ", point " << i;
    }
  }
}

TEST_F(TentacleScene, WiggleSwingsItsTransformBySineOfGameTime) {
  Tentacle& t = Make(2);
  GameObject& swing = NewObject("Swing");
  t.wiggleDir = &swing.transform();
  t.wiggleSpeed = 2;
  t.wiggleMagnitude = 30;
  host.RunFrames(10);
  // At 0.2 s the swing is 30 * sin(0.4), about 11.7 degrees around y.
  const float expected = 30 * std::sin(static_cast<float>(engine.time().time) * 2);
  const Quat want = EulerToQuat({0, expected, 0});
  EXPECT_NEAR(glm::abs(glm::dot(swing.transform().localRotation(), want)), 1, 1e-5f);
}

}  // namespace
}  // namespace sr
