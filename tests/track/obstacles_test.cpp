/*
 * Checks what happens when the runner touches an obstacle: the knock-back, its effects, and the
 * count that ends with the block sinking. Some tests call the touch directly on a block set off to
 * the side, which isolates one response; others start the game and let the character run into a
 * block in its path. Haptic calls recorded by the world serve as the tally of knocks, because the
 * obstacle's own counter stays at zero when it cannot be destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ex_camera_manager.h"
#include "framework/ex_game_manager.h"
#include "obstacle_fixture.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "platform/render/particle_effect.h"
#include "platform/tween/tween_engine.h"
#include "player/player_controller.h"
#include "track/obstacles.h"

namespace sr {
namespace {

// The real game with an obstacle placed by each test.
class ObstacleTouch : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Start();
    runner = EX_GameManager::Instance()->player.get();
    // A fatal failure in set-up makes the framework skip the test body, so the tests may use the
    // runner without checking it.
    ASSERT_NE(runner, nullptr);
  }
  // The extra text is spliced in after the scale, so it must start with a comma, as in , "health":
  // 3.
  Obstacles& Place(Vec3 at, const std::string& extra = "") {
    GameObject& object =
        PlaceElement(R"({"kind": "Obstacle", "position": [)" + std::to_string(at.x) + "," +
                     std::to_string(at.y) + "," + std::to_string(at.z) +
                     R"(], "scale": [2, 2, 1])" + extra + "}");
    world.Frames(1);
    return *object.Get<Obstacles>();
  }
  static bool ColliderOn(const Obstacles& o) {
    return o.gameObject().Get<BoxCollider>()->enabled();
  }
  // Counts the calls that equal the knock's buzz exactly, so other haptics during a run are left
  // out.
  int Knocks() const {
    int n = 0;
    for (const HapticCall& c : world.haptics.calls())
      if (c == HapticCall::Constant(0.5f, 0.1f, 0.2f)) ++n;
    return n;
  }

  LogCapture log;
  GameWorld world;
  PlayerController* runner = nullptr;
};

TEST_F(ObstacleTouch, KnocksTheRunnerBackWithAnEffectHalfwayABuzzAndACameraShake) {
  const Vec3 at = runner->transform().position();
  // Set 30 to the side, so the effect's x below shows that it follows the runner's line and not
  // the block's.
  Obstacles& obstacle = Place({at.x + 30, 1, at.z + 6});
  Transform& camera = *EX_CameraManager::Instance()->Camera;
  const Vec3 cameraAt = camera.localPosition();
  // Drops whatever was recorded so far, as the whole call list is compared after the touch.
  world.haptics.Clear();

  obstacle.Interact();
  EXPECT_TRUE(runner->ObstacleHit);
  EXPECT_FLOAT_EQ(runner->currentSpeed, -35);
  EXPECT_EQ(world.haptics.calls(), std::vector<HapticCall>{HapticCall::Constant(0.5f, 0.1f, 0.2f)});
  std::vector<ParticleEffect*> effects = CurrentScene().FindAll<ParticleEffect>();
  int spawned = 0;
  for (ParticleEffect* e : effects) {
    if (e->gameObject().name() != "ObstacleHitParticle" || !e->isPlaying()) continue;
    ++spawned;
    const Vec3 p = e->transform().position();
    EXPECT_FLOAT_EQ(p.x, at.x);
    EXPECT_FLOAT_EQ(p.y, 1);
    // Halfway in depth between the runner and the block: with the block 6 ahead, the effect
    // appears 3 ahead.
    EXPECT_FLOAT_EQ(p.z, (at.z + at.z + 6) * 0.5f);
  }
  EXPECT_EQ(spawned, 1);
  EXPECT_GT(Tweens().CountOf(camera), 0);
  world.Frames(5);
  EXPECT_NE(camera.localPosition(), cameraAt);
  world.Seconds(0.4f);
  // The comparison is exact, so the shake has to put the camera back where it was, not merely near
  // it.
  EXPECT_EQ(camera.localPosition(), cameraAt);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(ObstacleTouch, EachCountedTouchRestsTheColliderAndTheLastOneSinksIt) {
  Obstacles& obstacle = Place({40, 1, 10}, R"(, "health": 3)");
  for (int touch = 1; touch <= 2; ++touch) {
    obstacle.Interact();
    EXPECT_EQ(obstacle.hitCounter, touch);
    EXPECT_FALSE(ColliderOn(obstacle));
    world.Seconds(0.08f);
    EXPECT_FALSE(ColliderOn(obstacle));
    // Together with the wait above this makes 0.13 seconds, so the collider must come back between
    // 0.08 and 0.13 seconds after the touch.
    world.Seconds(0.05f);
    EXPECT_TRUE(ColliderOn(obstacle));
    EXPECT_FLOAT_EQ(obstacle.transform().position().y, 1);
  }
  // The third touch reaches the health of 3. This time the collider stays off well past its usual
  // rest while the block drops from 1 to -5.
  obstacle.Interact();
  EXPECT_EQ(obstacle.hitCounter, 3);
  world.Seconds(0.3f);
  EXPECT_FALSE(ColliderOn(obstacle));
  EXPECT_FLOAT_EQ(obstacle.transform().position().y, -5);
}

TEST_F(ObstacleTouch, WithoutDestroyOnHitEveryTouchKnocksBackAndNothingIsCounted) {
  Obstacles& obstacle = Place({40, 1, 10}, R"(, "destroyOnHit": false)");
  for (int touch = 0; touch < 5; ++touch) {
    obstacle.Interact();
    // The collider does not rest here, so touches 0.05 seconds apart all count as knocks.
    EXPECT_TRUE(ColliderOn(obstacle));
    world.Seconds(0.05f);
  }
  EXPECT_EQ(obstacle.hitCounter, 0);
  EXPECT_EQ(Knocks(), 5);
  world.Seconds(0.5f);
  EXPECT_FLOAT_EQ(obstacle.transform().position().y, 1);
}

TEST_F(ObstacleTouch, TheRunningCharacterIsThrownBackUntilItsThirdTouchSinksTheBlock) {
  const Vec3 at = runner->transform().position();
  // No health is given, so the three touches expected below come from the default.
  Obstacles& obstacle = Place({at.x, 1, at.z + 8});
  EX_GameManager::Instance()->StartGame();
  world.Seconds(8);
  EXPECT_EQ(obstacle.hitCounter, 3);
  EXPECT_EQ(Knocks(), 3);
  EXPECT_FLOAT_EQ(obstacle.transform().position().y, -5);
  EXPECT_GT(runner->transform().position().z, at.z + 12);
  EXPECT_FALSE(runner->ObstacleHit);
}

TEST_F(ObstacleTouch, AnUnbreakableBlockHoldsTheRunningCharacterBack) {
  const Vec3 at = runner->transform().position();
  Obstacles& obstacle = Place({at.x, 1, at.z + 8}, R"(, "destroyOnHit": false)");
  EX_GameManager::Instance()->StartGame();
  world.Seconds(6);
  // More knocks than the three that sink a default block, so the block has outlasted the normal
  // limit.
  EXPECT_GE(Knocks(), 4);
  EXPECT_LT(runner->transform().position().z, obstacle.transform().position().z);
  EXPECT_FLOAT_EQ(obstacle.transform().position().y, 1);
}

}  // namespace
}  // namespace sr
