#include <gtest/gtest.h>

#include "economy_ui/ex_ui_manager.h"
#include "framework/ex_game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "player/player_controller.h"
#include "support/game_world.h"

namespace sr {
namespace {

// The first level, its runner moved 20 ahead before the first frame, so that the run is measured
// from where the runner starts rather than from the origin.
class Tracker : public ::testing::Test {
 protected:
  void SetUp() override {
    world.engine.LoadScene(0);
    gm = EX_GameManager::Instance();
    ASSERT_TRUE(gm && gm->player);
    gm->player->transform().position({0, 0, kStartZ});
    world.Frames(1);
    hud = EX_UIManager::Instance();
    ASSERT_TRUE(hud && hud->progressionSlider);
    for (const Collider* c : CurrentScene().FindAll<Collider>())
      if (c->gameObject().CompareTag("Finish")) finishZ = c->transform().position().z;
    ASSERT_GT(finishZ, kStartZ + 10);
  }
  float Slider() const { return hud->progressionSlider->value(); }
  void MoveRunnerTo(float z) { gm->player->transform().position({0, 0, z}); }

  static constexpr float kStartZ = 20;
  GameWorld world;
  EX_GameManager* gm = nullptr;
  EX_UIManager* hud = nullptr;
  float finishZ = 0;
};

TEST_F(Tracker, TheBarShowsTheRunOverTheStartToFinishLengthOnlyDuringPlay) {
  const float before = Slider();
  MoveRunnerTo(kStartZ + 10);
  world.Frames(3);
  EXPECT_EQ(Slider(), before) << "before the start control the bar stays";

  MoveRunnerTo(kStartZ);
  gm->StartGame();
  world.Seconds(1.5f);
  ASSERT_EQ(gm->state, EX_GameManager::STATE::Play);
  const float run = gm->player->transform().position().z - kStartZ;
  ASSERT_GT(run, 5);
  // Read in the frame's update: the runner moves on by at most one frame's run after it.
  const float frameRun = gm->player->runSpeed / 60 * 2;
  EXPECT_NEAR(Slider(), run / (finishZ - kStartZ), frameRun / (finishZ - kStartZ));

  gm->Win();
  const float won = Slider();
  MoveRunnerTo(finishZ - 1);
  world.Frames(3);
  EXPECT_EQ(Slider(), won) << "after the run the bar stays";
}

}  // namespace
}  // namespace sr
