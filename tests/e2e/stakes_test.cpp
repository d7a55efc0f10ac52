#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "economy_ui/ex_currency_manager.h"
#include "economy_ui/ex_ui_manager.h"
#include "economy_ui/level_goal.h"
#include "framework/ex_game_manager.h"
#include "platform/core/game_object.h"
#include "platform/services/scoped_service.h"
#include "platform/services/sound_recorder.h"
#include "platform/storage/temp_folder.h"
#include "platform/ui/text.h"
#include "player/player_controller.h"
#include "support/game_world.h"
#include "track/hazard.h"

namespace sr {
namespace {

using State = EX_GameManager::STATE;

// The shipped designer values with the fixture level "Stakes" as the only level: a saw on the
// left, a pit on the right, a barrier across the track, a crusher on the left, the level end.
class StakesRun : public ::testing::Test {
 protected:
  StakesRun() {
    const std::filesystem::path source = std::filesystem::path(SPOOLRUN_SOURCE_DIR);
    std::filesystem::create_directories(data_ / "Levels");
    std::filesystem::copy_file(source / "data" / "game.json", data_ / "game.json");
    std::filesystem::copy_file(source / "tests/e2e/fixtures/Levels/Level_Stakes.json",
                               data_ / "Levels" / "Level_Stakes.json");
    store_.SetString("levels", "Stakes");
  }

  // Starts the run with the runner at `x`, which no steering changes, and plays until the level
  // ends (or a minute passes).
  static void RunAt(GameWorld& world, float x) {
    EX_GameManager& gm = *EX_GameManager::Instance();
    Vec3 at = gm.player->transform().position();
    at.x = x;
    gm.player->transform().position(at);
    gm.StartGame();
    for (int i = 0; i < 60 * 60 && (gm.state == State::Play || gm.state == State::Pause); ++i)
      world.Frames(1);
    world.Frames(1);  // the HUD shows the outcome on the frame after it
  }

  static GameObject* Control(GameObject* panel, const std::string& name) {
    if (!panel) return nullptr;
    for (Transform* child : panel->transform().children())
      if (child->gameObject().name() == name) return &child->gameObject();
    return nullptr;
  }

  test::TempFolder folder_;
  std::filesystem::path data_ = folder_.path() / "data";
  MemorySettingsStore store_;
  SoundRecorder sounds_;
};

TEST_F(StakesRun, ASawEndsTheRunInALossAndTryAgainPlaysTheSameLevel) {
  GameWorld world(&store_, data_);
  ScopedService useSounds(sounds_);
  world.Start();
  RunAt(world, -2.5f);  // straight into the saw at z 25

  EX_GameManager& gm = *EX_GameManager::Instance();
  ASSERT_EQ(gm.state, State::Lose);
  EXPECT_EQ(gm.lostTo, "Saw@z25");
  EXPECT_LT(gm.player->transform().position().z, 25.0f);
  EXPECT_EQ(sounds_.Count("crash"), 1);
  EXPECT_EQ(sounds_.Count("lose"), 1);
  ASSERT_FALSE(world.analytics.reports().empty());
  EXPECT_EQ(world.analytics.reports().back().event, LevelEvent::Failed);
  bool failureFelt = false;
  for (const HapticCall& c : world.haptics.calls())
    failureFelt |= c.kind == HapticCall::Kind::Preset && c.preset == HapticPreset::Failure;
  EXPECT_TRUE(failureFelt);

  EX_UIManager& hud = *EX_UIManager::Instance();
  ASSERT_TRUE(hud.gameOverPanel && hud.gameOverPanel->activeInHierarchy());
  EXPECT_FALSE(hud.levelCompletePanel->activeInHierarchy());
  EXPECT_EQ(LevelGoal::Instance()->lostText->text, "CUT DOWN BY A SAW");
  EXPECT_EQ(store_.GetInt("level", 0), 0);  // a loss never advances

  // Try again: the same level from its start, the run not lost yet.
  ASSERT_TRUE(ClickInFrame(Control(hud.gameOverPanel.get(), "ReplayButton")));
  world.Frames(1);
  EX_GameManager& again = *EX_GameManager::Instance();
  EXPECT_EQ(again.state, State::Pause);
  EXPECT_TRUE(again.lostTo.empty());
  EXPECT_EQ(LevelGoal::LevelName(), "Stakes");
  EXPECT_EQ(store_.GetInt("level", 0), 0);
  EXPECT_FLOAT_EQ(again.player->transform().position().z, 0);

  // This time into the pit on the right.
  RunAt(world, 2.5f);
  EXPECT_EQ(again.state, State::Lose);
  EXPECT_EQ(again.lostTo, "Pit@z38");
}

TEST_F(StakesRun, AWinRatesTheRunByWallsAgainstParAndTheStartScreenShowsTheBest) {
  GameWorld world(&store_, data_);
  world.Start();
  // The middle line clears the saw, the pit and the crusher; the shots break the barrier.
  RunAt(world, 0);
  EX_GameManager& gm = *EX_GameManager::Instance();
  ASSERT_EQ(gm.state, State::Win) << "lost to " << gm.lostTo;

  LevelGoal& goal = *LevelGoal::Instance();
  const int walls = LevelGoal::WallsBroken();
  EXPECT_GT(walls, 0);
  EXPECT_EQ(goal.stars(), LevelGoal::StarsFor(walls, 4));
  EXPECT_EQ(store_.GetInt("BestStarsStakes", 0), goal.stars());
  EXPECT_EQ(goal.wallsText->text, std::to_string(walls) + " WALLS OF 4");
  const int stars = goal.stars();
  // Each broken wall paid the level's 40.
  EXPECT_FLOAT_EQ(EX_CurrencyManager::Instance()->InGameMoney, 40.0f * static_cast<float>(walls));

  // Replay from the level-complete panel: the start screen of the same level shows the best.
  ASSERT_TRUE(ClickInFrame(Control(EX_UIManager::Instance()->levelCompletePanel.get(),
                                   "ReplayButton")));
  world.Frames(1);
  LevelGoal& next = *LevelGoal::Instance();
  EXPECT_EQ(next.goalText->text, "BREAK 4 WALLS FOR 3 STARS");
  ASSERT_EQ(next.bestStars.size(), 3u);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(next.bestStars[static_cast<std::size_t>(i)]->color.a,
              i < stars ? next.starOnColor.a : next.starOffColor.a)
        << "star " << i;
}

}  // namespace
}  // namespace sr
