/*
 * Checks how hazards end a run, how barriers break, how far a moving hazard reaches and how
 * content mistakes are reported. The fixture starts the game without level content, places single
 * elements from JSON and calls Interact and Hit itself, so no real collision is needed. A touch
 * counts once StartGame has been called; it records the hazard's label at once, and the Lose state
 * follows later. The last test works on the element reader alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/ex_game_manager.h"
#include "obstacle_fixture.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/text.h"
#include "player/player_controller.h"
#include "track/hazard.h"

namespace sr {
namespace {

using State = EX_GameManager::STATE;

// The real game with one hazard element placed by each test, far from the runner.
class HazardTouch : public ::testing::Test {
 protected:
  void SetUp() override {
    world.StartWithoutLevel();
    game = EX_GameManager::Instance();
    ASSERT_TRUE(game && game->player);
  }
  Hazard& Place(const std::string& json) {
    GameObject& object = PlaceElement(json);
    // One frame lets the element finish its set-up before a test touches it.
    world.Frames(1);
    std::vector<Hazard*> parts;
    object.GetAllInChildren(parts);
    EXPECT_EQ(parts.size(), 1u);
    return *parts.front();
  }

  LogCapture log;
  GameWorld world;
  EX_GameManager* game = nullptr;
};

// The label joins the shape and the z position, so a saw at z 120 becomes "Saw@z120". The first
// touch freezes the runner and stops the shooting immediately, but the state stays Play until the
// delay has passed, and the pit touched in between must not replace the saw's name.
TEST_F(HazardTouch, ATouchDuringTheRunLosesOnceAndNamesTheFirstHazard) {
  Hazard& saw = Place(R"({"kind": "Hazard", "position": [0, 0, 120], "shape": "Saw"})");
  Hazard& pit = Place(R"({"kind": "Hazard", "position": [2, 0, 140], "shape": "Pit"})");
  EXPECT_EQ(saw.label, "Saw@z120");

  saw.Interact();  // before the run: nothing happens
  EXPECT_TRUE(game->lostTo.empty());
  EXPECT_EQ(game->state, State::Pause);

  game->StartGame();
  saw.Interact();
  pit.Interact();  // a second touch while the loss plays out changes nothing
  EXPECT_EQ(game->lostTo, "Saw@z120");
  EXPECT_TRUE(game->player->playerRb->isKinematic);
  EXPECT_FALSE(game->player->canShoot);
  EXPECT_EQ(game->state, State::Play);  // the fall is seen first
  world.Seconds(1.1f);
  EXPECT_EQ(game->state, State::Lose);
  EXPECT_EQ(game->lostTo, "Saw@z120");
}

// Health goes from 5 to 3, and the hit of 10 then stops at 0. The collider goes off within that
// hit, while the object itself is switched off a little later.
TEST_F(HazardTouch, ABarrierTakesTheShotsAndStopsBeingDangerousAtZero) {
  Hazard& barrier = Place(R"({"kind": "Barrier", "position": [0, 0, 150], "health": 5})");
  ASSERT_TRUE(barrier.breakable());
  EXPECT_EQ(barrier.HealthText->text, "5");
  barrier.Hit(2);
  EXPECT_FLOAT_EQ(barrier.health(), 3);
  EXPECT_EQ(barrier.HealthText->text, "3");
  barrier.Hit(10);  // not below zero
  EXPECT_FLOAT_EQ(barrier.health(), 0);
  EXPECT_FALSE(barrier.standing());
  EXPECT_FALSE(barrier.gameObject().Get<BoxCollider>()->enabled());

  game->StartGame();
  barrier.Interact();  // broken: out of the way
  EXPECT_TRUE(game->lostTo.empty());
  world.Seconds(0.5f);
  EXPECT_FALSE(barrier.gameObject().activeSelf());
}

// Reach adds the movement to the resting shape. In x it is the centre 1, half the width 1 and the
// sweep 1.5, giving -1.5 to 3.5; in y the top of 1.2 rises by the slam height to 4.2.
TEST_F(HazardTouch, ReachCoversTheWholeSweepAndStroke) {
  Hazard& crusher = Place(
      R"({"kind": "Hazard", "position": [1, 0, 160], "shape": "Crusher", "width": 2, "depth": 1,)"
      R"( "sweep": 1.5, "sweepSeconds": 1, "slamHeight": 3, "slamSeconds": 1})");
  const Aabb rest = crusher.Reach();
  EXPECT_NEAR(rest.min.x, 1 - 1 - 1.5f, 1e-4f);
  EXPECT_NEAR(rest.max.x, 1 + 1 + 1.5f, 1e-4f);
  EXPECT_NEAR(rest.min.y, 0, 1e-4f);
  EXPECT_NEAR(rest.max.y, 1.2f + 3, 1e-4f);
  EXPECT_NEAR(rest.min.z, 159.5f, 1e-4f);
  // Wherever the head is mid-movement, its reach stays the same box.
  world.Seconds(0.37f);
  const Aabb moving = crusher.Reach();
  EXPECT_NEAR(moving.min.x, rest.min.x, 1e-3f);
  EXPECT_NEAR(moving.max.y, rest.max.y, 1e-3f);
  EXPECT_FALSE(crusher.breakable());
}

// Each entry holds one mistake, and the first problem reported must contain the path of the field
// at fault. For a slam height without a duration, that is the absent slamSeconds.
TEST(HazardElements, ContentProblemsNameTheField) {
  for (const auto& [json, problem] : std::vector<std::pair<std::string, std::string>>{
           {R"({"kind": "Hazard", "shape": "Pit", "sweep": 2})", "/sweep"},
           {R"({"kind": "Hazard", "shape": "Crusher", "slamHeight": 1})", "/slamSeconds"},
           {R"({"kind": "Hazard", "shape": "Spike"})", "/shape"},
           {R"({"kind": "Barrier"})", "/health"}}) {
    ContentFile file("Levels/Level_Test.json");
    ASSERT_TRUE(file.Parse(json));
    const Fields f(file, file.root(), "");
    (void)FindElementKind(f.RequiredString("kind"))(f);
    ASSERT_FALSE(file.problems().empty()) << json;
    EXPECT_NE(file.problems().front().find(problem), std::string::npos)
        << file.problems().front();
  }
}

}  // namespace
}  // namespace sr
