/*
 * Checks the money and angle helpers on tables of values, then follows the game state from pause
 * through play to a win or a loss. The flow tests start a full world with a stored counter of 4
 * and watch three outputs: the stored counter, the analytics reports and the haptic calls. The
 * first result, win or lose, is final until the scene is reloaded. The last test runs the same
 * path with the counter at the top of its range.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "framework/ex_game_manager.h"
#include "platform/ui/button.h"
#include "support/game_world.h"

namespace sr {
namespace {

TEST(GameManagerHelpers, ReturnMoneyTextPicksTheSuffixByStrictThresholds) {
  struct Case {
    float money;
    const char* format;
    const char* text;
  };
  // The suffix is chosen before rounding: 999999 is still in thousands, and 999.999 with one
  // decimal prints as $1000.0K. Below 1000 the fraction is cut off rather than rounded and the
  // format has no effect, so 750.9 gives $750 and -750.9 gives $-750.
  const Case cases[] = {
      {999, "F1", "$999"},      {1000, "F1", "$1.0K"},    {1500, "F1", "$1.5K"},
      {750.9f, "F1", "$750"},   {2000000, "F1", "$2.0M"}, {999999, "F1", "$1000.0K"},
      {1e9f, "F1", "$1000.0M"}, {2.5e9f, "F2", "$2.50B"}, {3e12f, "F1", "$3.0T"},
      {-750.9f, "F1", "$-750"}, {0, "F1", "$0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GameManagerHelpers::ReturnMoneyText(c.money, c.format), c.text) << c.money;
  EXPECT_EQ(GameManagerHelpers::ReturnMoneyText(1500), "$1.5K");
}

TEST(GameManagerHelpers, ClampAngleKeepsTheWrappedForm) {
  struct Case {
    float angle, min, max, result;
  };
  // The angle is brought to its signed form, clamped, and wrapped back to 0 to 360. For example,
  // 300 becomes -60, clamps to -30 and returns as 330.
  const Case cases[] = {{10, -30, 30, 10},   {40, -30, 30, 30}, {300, -30, 30, 330},
                        {200, -30, 30, 330}, {20, -30, 30, 20}, {-10, -30, 30, 350},
                        {370, -30, 30, 10},  {90, 0, 180, 90}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(GameManagerHelpers::ClampAngle(c.angle, c.min, c.max), c.result) << c.angle;
  EXPECT_FLOAT_EQ(GameManagerHelpers::ConvertAngle(270), -90);
  // Exactly 180 stays positive; it does not become -180.
  EXPECT_FLOAT_EQ(GameManagerHelpers::ConvertAngle(180), 180);
}

class GameManagerFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stored before the start, because the scene reports its level while starting. Counter 4 is
    // reported as level 5.
    world.memory_.SetInt("level", 4);
    world.Start();
    gm = EX_GameManager::Instance();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use gm
    // without checking it.
    ASSERT_NE(gm, nullptr);
  }
  GameWorld world;
  EX_GameManager* gm = nullptr;
};

TEST_F(GameManagerFlow, SceneStartsPausedAndReportsTheLevel) {
  EXPECT_EQ(gm->state, EX_GameManager::STATE::Pause);
  ASSERT_EQ(world.analytics.reports().size(), 1u);
  EXPECT_EQ(world.analytics.reports()[0], (LevelReport{LevelEvent::Started, 5}));
  ASSERT_NE(gm->Banner.get(), nullptr);
  EXPECT_FALSE(gm->Banner->activeSelf());
}

TEST_F(GameManagerFlow, TheStartControlStartsTheRunOnceAndHides) {
  GameObject* tap = world.engine.scene().Find("PlayButton");
  ASSERT_NE(tap, nullptr);
  ASSERT_TRUE(tap->Get<Button>()->Click());
  EXPECT_EQ(gm->state, EX_GameManager::STATE::Play);
  EXPECT_FALSE(tap->activeSelf());
  // The control is hidden by now, so a second click is refused.
  EXPECT_FALSE(tap->Get<Button>()->Click());
}

TEST_F(GameManagerFlow, WinTwiceAdvancesTheLevelOnceAndLoseAfterwardsIsIgnored) {
  gm->StartGame();
  EXPECT_EQ(gm->state, EX_GameManager::STATE::Play);
  gm->Win();
  gm->Win();
  gm->Lose();
  EXPECT_EQ(gm->state, EX_GameManager::STATE::Win);
  EXPECT_EQ(world.memory_.GetInt("level"), 5);
  const auto& reports = world.analytics.reports();
  ASSERT_EQ(reports.size(), 2u);
  // The report carries 5, the level just played, although the stored counter has already moved
  // from 4 to 5 and now stands for level 6.
  EXPECT_EQ(reports[1], (LevelReport{LevelEvent::Completed, 5}));
  ASSERT_EQ(world.haptics.calls().size(), 1u);
  EXPECT_EQ(world.haptics.calls()[0], HapticCall::Of(HapticPreset::Success));
}

TEST_F(GameManagerFlow, LoseReportsAndBlocksALaterWin) {
  // A loss is accepted straight from pause, without StartGame. The counter stays at 4, so the same
  // level comes up again.
  gm->Lose();
  gm->Win();
  EXPECT_EQ(gm->state, EX_GameManager::STATE::Lose);
  EXPECT_EQ(world.memory_.GetInt("level"), 4);
  EXPECT_EQ(world.analytics.reports().back(), (LevelReport{LevelEvent::Failed, 5}));
}

TEST_F(GameManagerFlow, ThreeStagesAdvanceTwiceThenWin) {
  gm->stageCount = 3;
  gm->NextStage();
  gm->NextStage();
  EXPECT_EQ(gm->currentStageIndex, 2);
  EXPECT_EQ(gm->state, EX_GameManager::STATE::Pause);
  // The index has gone 0, 1, 2. On the last of three stages the call wins the game and leaves the
  // index at 2.
  gm->NextStage();
  EXPECT_EQ(gm->currentStageIndex, 2);
  EXPECT_EQ(gm->state, EX_GameManager::STATE::Win);
}

TEST_F(GameManagerFlow, ReloadStartsAFreshManagerInPause) {
  gm->StartGame();
  gm->Win();
  world.engine.ReloadScene();
  world.Frames(1);
  EX_GameManager* fresh = EX_GameManager::Instance();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, gm);
  EXPECT_EQ(fresh->state, EX_GameManager::STATE::Pause);
}

// The level number and the stored advance wrap as the game's 32-bit ints do: no overflow.
TEST(GameManagerCounter, ALevelCounterAtTheTopOfTheIntRangeWraps) {
  GameWorld world;
  // INT32_MAX + 1 wraps to INT32_MIN, both for the level number and for the stored counter. The
  // completed report must use the number from before the advance; taken afterwards it would be
  // INT32_MIN + 1.
  world.memory_.SetInt("level", INT32_MAX);
  world.Start();
  EX_GameManager* gm = EX_GameManager::Instance();
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(EX_GameManager::LevelNumber(), INT32_MIN);
  gm->StartGame();
  gm->Win();
  EXPECT_EQ(world.memory_.GetInt("level"), INT32_MIN);
  ASSERT_EQ(world.analytics.reports().size(), 2u);
  EXPECT_EQ(world.analytics.reports()[1], (LevelReport{LevelEvent::Completed, INT32_MIN}));
}

}  // namespace
}  // namespace sr
