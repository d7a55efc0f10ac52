#include <gtest/gtest.h>

#include <vector>

#include "fashion/fashion_fixture.h"
#include "fashion/progress_door_controller.h"
#include "framework/ex_game_manager.h"

namespace sr {
namespace {

// A five-bar door of a level-2 station; dress level i is worth i points.
class ProgressDoor : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Start();
    EX_GameManager::Instance()->dressFashionScores = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    station = &PlaceStation({40, 0, 0}, 5, 10, 2);
    door = station->progressDoorController();
    ASSERT_NE(door, nullptr);
    world.Frames(1);
  }

  std::vector<float> Bars() const {
    std::vector<float> scales;
    for (Transform* bar : door->_fashionBar->children()) scales.push_back(bar->localScale().x);
    return scales;
  }

  GameWorld world;
  PhaseController* station = nullptr;
  ProgressDoorController* door = nullptr;
};

TEST_F(ProgressDoor, FindsItsStationAndStartsDark) {
  EXPECT_EQ(door->_phaseController.get(), station);
  EXPECT_EQ(station->_fashoinLevelText->text, "2");
  EXPECT_EQ(door->fashionScore(), 0);
  EXPECT_EQ(Bars(), std::vector<float>(5, 0));
}

TEST_F(ProgressDoor, PointsBelowARowLightThatManyBarsOneAfterAnother) {
  door->IncreaseFashionScore(2);
  EXPECT_EQ(door->fashionScore(), 2);
  world.Seconds(0.12f);  // bar 0 is under way, bar 1 starts 0.05 s later
  const std::vector<float> midway = Bars();
  EXPECT_GT(midway[0], midway[1]);
  world.Seconds(0.3f);
  EXPECT_EQ(Bars(), (std::vector<float>{1, 1, 0, 0, 0}));
  EXPECT_EQ(station->fashionLevel(), 2);

  door->IncreaseFashionScore(0);  // a dress worth nothing changes nothing
  world.Seconds(0.3f);
  EXPECT_EQ(door->fashionScore(), 2);
  EXPECT_EQ(Bars(), (std::vector<float>{1, 1, 0, 0, 0}));
}

// Below a full row the bars start 0.05 s apart (a fill-up staggers them by 0.03 s).
TEST_F(ProgressDoor, BarsBelowARowStartATwentiethOfASecondApart) {
  door->IncreaseFashionScore(4);
  std::vector<double> started(4, -1);
  const double t0 = GameTime().time;
  while (started.back() < 0 && GameTime().time - t0 < 1) {
    world.Frames(1);
    const std::vector<float> bars = Bars();
    for (std::size_t i = 0; i < started.size(); ++i)
      if (started[i] < 0 && bars[i] > 0) started[i] = GameTime().time;
  }
  const double frame = world.host.frameSeconds();
  for (std::size_t i = 1; i < started.size(); ++i) {
    ASSERT_GE(started[i], 0) << i;
    EXPECT_NEAR(started[i] - started[0], 0.05 * static_cast<double>(i), frame) << i;
  }
  EXPECT_EQ(Bars()[4], 0);
}

TEST_F(ProgressDoor, AFullRowRaisesTheStationLevelAndRelightsTheLeftover) {
  door->IncreaseFashionScore(3);
  world.Seconds(0.4f);
  door->IncreaseFashionScore(4);  // 3 + 4 = 7: one row of 5 off, 2 left
  EXPECT_EQ(door->fashionScore(), 2);
  EXPECT_EQ(station->fashionLevel(), 2);
  world.Seconds(0.24f);  // bars 3 and 4 lit; the level rose at 0.06 s
  EXPECT_EQ(Bars(), std::vector<float>(5, 1));
  EXPECT_EQ(station->fashionLevel(), 3);
  EXPECT_EQ(station->_fashoinLevelText->text, "3");
  world.Seconds(0.6f);  // darkened from 0.26 s, the leftover relit from 0.41 s
  EXPECT_EQ(Bars(), (std::vector<float>{1, 1, 0, 0, 0}));
}

TEST_F(ProgressDoor, ExactlyARowLeavesNothingToRelight) {
  door->IncreaseFashionScore(4);
  world.Seconds(0.4f);
  door->IncreaseFashionScore(1);
  EXPECT_EQ(door->fashionScore(), 0);
  world.Seconds(1);
  EXPECT_EQ(station->fashionLevel(), 3);
  EXPECT_EQ(Bars(), std::vector<float>(5, 0));
}

TEST_F(ProgressDoor, TwoRowsAtOnceAddOneLevelAndKeepAFullRowLit) {
  door->IncreaseFashionScore(10);
  EXPECT_EQ(door->fashionScore(), 5);
  world.Seconds(1);
  EXPECT_EQ(station->fashionLevel(), 3);
  EXPECT_EQ(Bars(), std::vector<float>(5, 1));
  door->IncreaseFashionScore(0);  // the next dress starts the next fill-up
  EXPECT_EQ(door->fashionScore(), 0);
  world.Seconds(1);
  EXPECT_EQ(station->fashionLevel(), 4);
}

}  // namespace
}  // namespace sr
