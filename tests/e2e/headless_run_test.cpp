#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "framework/ex_game_manager.h"
#include "framework/object_pool.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/storage/temp_folder.h"
#include "player/character_controller.h"
#include "player/player_controller.h"
#include "support/game_world.h"

namespace sr {
namespace {

// Every object named `name` in the scene, active or not.
std::vector<GameObject*> ObjectsNamed(const Scene& scene, const std::string& name) {
  std::vector<GameObject*> found;
  std::function<void(Transform&)> visit = [&](Transform& t) {
    if (t.gameObject().name() == name) found.push_back(&t.gameObject());
    for (Transform* child : t.children()) visit(*child);
  };
  for (Transform* root : scene.roots()) visit(*root);
  return found;
}

// The shipped designer values with the fixture level "Straight": a bare floor up to the Finish, so
// nothing changes the pace of the run or of the shots.
TEST(HeadlessRun, TheRunnerRunsAndTheCharacterFiresPooledShotsAtTheDesignedCadence) {
  LogCapture log;
  test::TempFolder folder;
  const std::filesystem::path source(SPOOLRUN_SOURCE_DIR), data = folder.path() / "data";
  std::filesystem::create_directories(data / "Levels");
  std::filesystem::copy_file(source / "data" / "game.json", data / "game.json");
  std::filesystem::copy_file(source / "tests/e2e/fixtures/Levels/Level_Straight.json",
                             data / "Levels" / "Level_Straight.json");
  MemorySettingsStore store;
  store.SetString("levels", "Straight");
  GameWorld world(&store, data);
  world.Start();
  EX_GameManager& gm = *EX_GameManager::Instance();
  ASSERT_TRUE(gm.player);
  PlayerController& runner = *gm.player;
  CharacterController& rig = *runner.characterController();
  Scene& scene = world.engine.scene();
  const Prefab* shotTemplate = world.engine.prefabs().Find("RopeBullet");
  ASSERT_NE(ObjectPool::Instance()->GetObjectPool(shotTemplate), nullptr);
  const std::vector<GameObject*> shots = ObjectsNamed(scene, "RopeBullet");
  ASSERT_FALSE(shots.empty());
  for (GameObject* shot : shots) EXPECT_FALSE(shot->activeSelf());

  // Still paused: nothing moves and nothing fires.
  const float z0 = runner.transform().position().z;
  world.Seconds(1);
  EXPECT_EQ(runner.transform().position().z, z0);

  EX_GameManager::Instance()->StartGame();
  const float seconds = 2.8f;
  std::vector<bool> wasActive(shots.size(), false);
  std::vector<double> fired;  // game time of each shot leaving the pool
  std::size_t mostInFlight = 0;
  world.Seconds(seconds, [&](long, Input&) {
    std::size_t inFlight = 0;
    for (std::size_t i = 0; i < shots.size(); ++i) {
      const bool active = shots[i]->activeSelf();
      if (active && !wasActive[i]) fired.push_back(GameTime().time);
      wasActive[i] = active;
      inFlight += active;
    }
    mostInFlight = std::max(mostInFlight, inFlight);
  });

  // Forward at the designed speed, straight down the middle.
  const float ran = runner.transform().position().z - z0;
  EXPECT_NEAR(ran, runner.runSpeed * seconds, runner.runSpeed * 0.1f);
  EXPECT_FLOAT_EQ(runner.transform().position().x, 0);

  // One shot per loop of the firing clip, whose pace is the fire rate.
  const Animator& anim = *rig.animator();
  const AnimatorController& controller = *anim.controller();
  const auto& clip = controller.states[static_cast<std::size_t>(controller.FindState("RunFire"))];
  const double interval =
      clip.length / (clip.speed * anim.GetFloat(CharacterController::FIRE_RATE));
  ASSERT_GE(fired.size(), 3u);
  EXPECT_NEAR(static_cast<double>(fired.size()), seconds / interval, 1.0);
  for (std::size_t i = 1; i < fired.size(); ++i)
    EXPECT_NEAR(fired[i] - fired[i - 1], interval, 1.0 / 60 + 1e-6);

  // Shots come back to the pool; none was ever made while an idle one waited.
  EXPECT_GE(mostInFlight, 1u);
  EXPECT_LT(mostInFlight, shots.size());
  EXPECT_EQ(ObjectsNamed(scene, "RopeBullet").size(), shots.size());
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  for (const LogEntry& e : log.entries())
    if (e.level != LogLevel::Info) ADD_FAILURE() << e.message;
}

}  // namespace
}  // namespace sr
