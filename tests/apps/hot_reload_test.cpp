/*
 * Plays Level_1 in this process from a private data folder, rewrites level files on disk and
 * watches what HotReload does with them. SetUp fills the folder before the world and the reloader
 * are built on it, then starts the run. PollUntil drives each turn in a fixed order: Poll, one
 * game frame, AfterFrame. The tests recognise a reload by a new instance id on the game manager,
 * and a refused one by text in problems().
 */
#include "apps/hot_reload.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "apps/level_trial.h"
#include "framework/ex_game_manager.h"
#include "platform/storage/temp_folder.h"
#include "player/player_controller.h"
#include "support/game_world.h"
#include "track/gate_behaviour.h"

namespace sr {
namespace {

using namespace std::chrono_literals;

// The game playing Level_1 from a data folder of its own, whose files the test edits.
class Reloading : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(data_.path() / "Levels");
    std::filesystem::copy_file(ShippedData() / "game.json", data_ / "game.json");
    std::filesystem::copy_file(ShippedData() / "Levels" / "Level_1.json", level());
    world_.emplace(nullptr, data_.path());
    world_->Start();
    reload_.emplace(data_.path());
    ASSERT_TRUE(Click(LevelTrial::StartControl()));
    world_->Seconds(1.5f);
  }
  std::filesystem::path level() const { return data_.path() / "Levels" / "Level_1.json"; }
  static bool Click(Button* button) {
    // A missing start button becomes a failed assertion in SetUp instead of a null dereference.
    if (!button) return false;
    Engine::Current().input().Click(*button);
    return true;
  }
  float RunnerZ() const { return EX_GameManager::Instance()->player->transform().position().z; }
  // Polls between frames, as the window does, until a reload or a problem (or a bounded wait).
  bool PollUntil(const std::function<bool()>& done) {
    // The limit is in real time, but every turn also plays a frame, so the runner moves on while a
    // test waits.
    for (auto end = std::chrono::steady_clock::now() + 20s;
         std::chrono::steady_clock::now() < end;) {
      reload_->Poll(world_->engine);
      world_->Frames(1);
      reload_->AfterFrame(world_->engine);
      if (done()) return true;
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }
  float FirstGateValue() const {
    const auto gates = CurrentScene().FindAll<GateBehaviour>();
    // With no gate in the scene, -1 makes the comparison fail instead of reading the front of an
    // empty list.
    return gates.empty() ? -1 : gates.front()->_gateValue;
  }

  // Declared first and so destroyed last: the folder outlives the world and the reloader that use
  // it.
  test::TempFolder data_;
  std::optional<GameWorld> world_;
  std::optional<HotReload> reload_;
};

TEST_F(Reloading, ASavedLevelReloadsWithTheRunnerWhereItWas) {
  ASSERT_EQ(FirstGateValue(), 10);
  const float before = RunnerZ();
  ASSERT_GT(before, 5);
  std::string text = test::ReadBytes(level());
  // The 11 is the length of the searched text, quotes included. If the level file no longer held
  // it, find would return npos and replace would throw.
  text.replace(text.find("\"value\": 10"), 11, "\"value\": 33");
  test::WriteBytes(level(), text);
  const int game = EX_GameManager::Instance()->instanceId();
  ASSERT_TRUE(PollUntil([&] { return EX_GameManager::Instance()->instanceId() != game; }));
  EXPECT_EQ(FirstGateValue(), 33);
  EXPECT_TRUE(reload_->problems().empty());
  // A few frames on, the run goes on from where it was.
  world_->Frames(5);
  reload_->AfterFrame(world_->engine);
  world_->Frames(5);
  EXPECT_EQ(EX_GameManager::Instance()->state, EX_GameManager::STATE::Play);
  // Near rather than equal, since frames pass both before and after the reload. The start position
  // was over 5, so the margin of 3 still tells this from a runner set back to 0.
  EXPECT_NEAR(RunnerZ(), before, 3);
}

TEST_F(Reloading, ALevelWithAProblemIsNotLoadedAndTheRunGoesOn) {
  std::string text = test::ReadBytes(level());
  text.replace(text.find("\"moneyPerWall\": 25"), 18, "\"moneyPerWall\": -25");
  const int game = EX_GameManager::Instance()->instanceId();
  const float before = RunnerZ();
  test::WriteBytes(level(), text);
  ASSERT_TRUE(PollUntil([&] { return !reload_->problems().empty(); }));
  EXPECT_NE(reload_->problems().find("moneyPerWall"), std::string::npos) << reload_->problems();
  EXPECT_NE(reload_->problems().find("the level keeps running"), std::string::npos);
  // The same instance id means the running scene was never replaced.
  EXPECT_EQ(EX_GameManager::Instance()->instanceId(), game);
  EXPECT_GT(RunnerZ(), before);
  // Mended, it loads.
  text.replace(text.find("-25"), 3, "40");
  test::WriteBytes(level(), text);
  ASSERT_TRUE(PollUntil([&] { return EX_GameManager::Instance()->instanceId() != game; }));
  EXPECT_TRUE(reload_->problems().empty());
}

TEST_F(Reloading, AnotherLevelsFileIsLeftAlone) {
  std::filesystem::copy_file(ShippedData() / "Levels" / "Level_2.json",
                             data_.path() / "Levels" / "Level_2.json");
  const int game = EX_GameManager::Instance()->instanceId();
  // Nothing is expected to happen, so there is no condition to wait for: twenty turns of 30 ms
  // give the reloader at least 0.6 seconds to react wrongly.
  for (int i = 0; i < 20; ++i) {
    reload_->Poll(world_->engine);
    world_->Frames(1);
    std::this_thread::sleep_for(30ms);
  }
  EXPECT_EQ(EX_GameManager::Instance()->instanceId(), game);
}

}  // namespace
}  // namespace sr
