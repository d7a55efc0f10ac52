/*
 * Places side-sliding obstacles through level JSON and watches the child shape that the component
 * selected. One test checks that the named shape alone is active, the other follows its local x
 * frame by frame through the wait and the swings. The component picks the starting side at random,
 * so that test repeats the placement and gathers results over the runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "obstacle_fixture.h"
#include "platform/core/log.h"
#include "track/obstacle_rl.h"

namespace sr {
namespace {

class SideSlider : public ::testing::Test {
 protected:
  void SetUp() override { world.Start(); }
  ObstacleRL& Place(const std::string& shape) {
    GameObject& object = PlaceElement(R"({"kind": "ObstacleRL", "position": [40, 0, 10],
                                          "shape": ")" +
                                      shape + R"("})");
    world.Frames(1);
    return *object.Get<ObstacleRL>();
  }

  LogCapture log;
  GameWorld world;
};

TEST_F(SideSlider, ShowsOnlyTheWantedShapeAndSelectsIt) {
  for (const char* shape : {"Wall", "Spike", "Saw"}) {
    SCOPED_TRACE(shape);
    ObstacleRL& rl = Place(shape);
    const std::string want = std::string(shape) + "Obs";
    EXPECT_EQ(rl.SelectedObstacle->name(), want);
    for (const Ref<GameObject>& s : {rl.WallObs, rl.SpikeObs, rl.SawObs})
      EXPECT_EQ(s->activeSelf(), s->name() == want) << s->name();
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(SideSlider, StartsAtARandomSideWaitsUpToASecondThenSwingsEndToEndEveryFourSeconds) {
  bool sawLeft = false;
  bool sawRight = false;
  // Several placements are needed to see both random starting sides; each run adds to the two
  // flags checked at the end.
  for (int i = 0; i < 8; ++i) {
    ObstacleRL& rl = Place("Spike");
    Transform& shape = rl.SelectedObstacle->transform();
    const float start = shape.localPosition().x;
    ASSERT_EQ(std::abs(start), 3);
    (start > 0 ? sawRight : sawLeft) = true;
    float lo = start;
    float hi = start;
    // Stays negative until the shape first leaves its start, so a shape that never moves fails the
    // lower bound below.
    float firstMove = -1;
    float elapsed = 0;
    // Long enough for a wait of up to one second and two four-second swings, so both ends are
    // reached from either side.
    world.Seconds(9.5f, [&](long, Input&) {
      elapsed += 1.0f / 60;
      const float x = shape.localPosition().x;
      if (firstMove < 0 && x != start) firstMove = elapsed;
      lo = std::min(lo, x);
      hi = std::max(hi, x);
    });
    EXPECT_GE(firstMove, 0.2f);
    EXPECT_LE(firstMove, 1.1f);
    EXPECT_NEAR(lo, -3, 1e-3f);
    EXPECT_NEAR(hi, 3, 1e-3f);
    EXPECT_FLOAT_EQ(shape.localPosition().y, 0);
  }
  EXPECT_TRUE(sawLeft && sawRight);
}

}  // namespace
}  // namespace sr
