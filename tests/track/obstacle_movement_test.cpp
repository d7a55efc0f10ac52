/*
 * Drives the obstacle movement component in the running game and checks where it puts its object.
 * Elements are built from level JSON, given a frame for their set-up, optionally hit, then
 * observed after stretches of game time. The idle swing and the hit movement both write the
 * object's position, so several tests pin which of them wins on which axis. The last test starts a
 * movement through a gate instead of calling the hit directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "gate_fixture.h"
#include "obstacle_fixture.h"
#include "platform/core/log.h"
#include "track/obstacle_movement.h"

namespace sr {
namespace {

constexpr float kStep = 0.02f;

TEST(ObstacleMovementPingPong, SwingsOutAndBackOverTwiceTheLength) {
  struct Case {
    double t;
    float length;
    float p;
  };
  // Time folds over a period of twice the length and is then divided by the length. For length 2,
  // t = 3 folds to 1 and gives 0.5, while t = 5 has wrapped round to 1 and gives 0.5 again.
  for (const Case& c : {Case{0, 2, 0}, Case{1, 2, 0.5f}, Case{2, 2, 1}, Case{3, 2, 0.5f},
                        Case{4, 2, 0}, Case{5, 2, 0.5f}, Case{0.25, 0.5f, 0.5f}}) {
    SCOPED_TRACE(std::to_string(c.t) + " / " + std::to_string(c.length));
    EXPECT_NEAR(ObstacleMovement::PingPongFraction(c.t, c.length), c.p, 1e-5f);
  }
}

// The real game with an obstacle that carries a movement.
class Movement : public ::testing::Test {
 protected:
  void SetUp() override { world.Start(); }
  // movementJson must be a whole JSON object, as it is pasted in as the value of "movement". One
  // frame is run before returning because the element's set-up waits for it. The scene keeps the
  // object, so earlier ones stay beside later ones within a test.
  ObstacleMovement& Place(const std::string& movementJson, Vec3 at = {40, 1, 10}) {
    GameObject& object =
        PlaceElement(R"({"kind": "Obstacle", "position": [)" + std::to_string(at.x) + "," +
                     std::to_string(at.y) + "," + std::to_string(at.z) + R"(], "movement": )" +
                     movementJson + "}");
    world.Frames(1);
    return *object.Get<ObstacleMovement>();
  }
  static Vec3 At(const ObstacleMovement& m) { return m.transform().position(); }

  // Declared ahead of the world so that it is constructed first and destroyed last, covering the
  // world's whole lifetime.
  LogCapture log;
  GameWorld world;
};

TEST_F(Movement, AHitRunGoesAlongTheObjectsForwardUntilItPassesItsDistance) {
  // The sign of the distance picks the direction, so the same speed of 10 has to carry the object
  // towards smaller z for -4.
  for (float dz : {4.0f, -4.0f}) {
    SCOPED_TRACE(dz);
    ObstacleMovement& m = Place(R"({"hasHitMovement": true, "movementSpeedZ": 10,
                                    "movementDir": [0, 0, )" +
                                std::to_string(dz) + "]}");
    world.Seconds(0.3f);
    EXPECT_FLOAT_EQ(At(m).z, 10);  // waits for the hit
    m.Hit();
    world.Seconds(1);
    EXPECT_TRUE(m.isDistanceComplete);
    // Flipping the sign for the backward run lets both directions share the same bounds: z = 5.9
    // with a distance of -4 counts as 4.1 travelled.
    const float travelled = (At(m).z - 10) * (dz > 0 ? 1 : -1);
    EXPECT_GT(travelled, 4);
    // The run ends on the step that passes the distance, so it may overshoot by one step: 4 + 10 *
    // 0.02 = 4.2, plus a little for rounding.
    EXPECT_LE(travelled, 4 + 10 * kStep + 1e-4f);
    const float stopped = At(m).z;
    world.Seconds(0.5f);
    EXPECT_FLOAT_EQ(At(m).z, stopped);
    EXPECT_FLOAT_EQ(At(m).x, 40);
  }
}

TEST_F(Movement, OnceHitTheIdleSwingKeepsItsSidewaysPartButFreezesItsForwardPart) {
  ObstacleMovement& m = Place(R"({"hasIdleMovement": true, "target": [2, 0, 2], "targetTime": 1,
                                  "hasHitMovement": true})");
  world.Seconds(0.5f);
  const Vec3 before = At(m);
  EXPECT_GT(before.z, 10);
  EXPECT_NEAR(before.x - 40, before.z - 10, 1e-4f);  // both axes on one swing
  m.Hit();
  world.Seconds(0.6f);
  EXPECT_NE(At(m).x, before.x);
  // The resting depth is sampled after the hit instead of being compared with the earlier one, so
  // the test pins that z stays put, not the exact value it froze at.
  const float frozen = At(m).z;
  world.Seconds(0.3f);
  EXPECT_FLOAT_EQ(At(m).z, frozen);
  EXPECT_NE(At(m).x, before.x);
  EXPECT_FLOAT_EQ(At(m).y, 1);
}

TEST_F(Movement, ASidewaysHitSwingOverridesTheIdleSwingFromTheMomentOfTheHit) {
  ObstacleMovement& m = Place(R"({"hasIdleMovement": true, "target": [2, 0, 0], "targetTime": 1,
                                  "hasHitMovement": true, "movementDir": [-3, 0, 0],
                                  "movementTimeX": 0.5})");
  world.Seconds(0.3f);
  m.Hit();
  world.Seconds(0.3f);
  // Shows that the hit swing's clock has run; at zero the expected position below would simply be
  // the start.
  EXPECT_GT(m.timer, 0);
  // Computed from the component's own timer, so the check does not depend on how frames and steps
  // line up. With a timer of 0.3 and a swing time of 0.5 the fraction is 0.6, which puts x at 40 -
  // 3 * 0.6 = 38.2.
  const float expected = 40 - 3 * ObstacleMovement::PingPongFraction(m.timer, 0.5f);
  EXPECT_NEAR(At(m).x, expected, 1e-4f);
  EXPECT_LT(At(m).x, 40);  // the idle swing alone would stay at or right of the start
}

TEST_F(Movement, StopAllMovementEndsTheIdleSwingOnceTheDistanceIsCovered) {
  ObstacleMovement& m = Place(R"({"hasIdleMovement": true, "target": [2, 0, 0], "targetTime": 1,
                                  "hasHitMovement": true, "movementSpeedZ": 20,
                                  "movementDir": [0, 0, 1],
                                  "stopAllMovementOnDistanceComplete": true})");
  m.Hit();
  // A distance of 1 at speed 20 takes about 0.05 seconds, so the run is over well within this
  // wait.
  world.Seconds(0.2f);
  ASSERT_TRUE(m.isDistanceComplete);
  const Vec3 stopped = At(m);
  world.Seconds(0.4f);
  EXPECT_EQ(At(m), stopped);
}

TEST_F(Movement, IdleMovementNeedsATargetATimeAndTheSwitchAndIsTakedTurnsItAllOff) {
  for (const char* json : {
           R"({"hasIdleMovement": true, "target": [0, 0, 0], "targetTime": 1})",
           R"({"hasIdleMovement": false, "target": [2, 0, 2], "targetTime": 1})",
           R"({"hasIdleMovement": true, "target": [2, 0, 2], "targetTime": 1, "isTaked": true,
               "hasHitMovement": true, "movementSpeedZ": 5, "movementDir": [0, 0, 3]})",
       }) {
    SCOPED_TRACE(json);
    ObstacleMovement& m = Place(json);
    // The hit is sent in every case: without the hit switch it must change nothing, and in the
    // last case the taken flag must hold back a hit run that is otherwise fully set up.
    m.Hit();
    world.Seconds(0.7f);
    EXPECT_EQ(At(m), Vec3(40, 1, 10));
  }
  // A zero time is refused by the content, so it is set here as a designer could on an object.
  ObstacleMovement& m = Place(R"({"target": [2, 0, 2]})");
  m.hasIdleMovement = true;
  world.Seconds(0.5f);
  EXPECT_EQ(At(m), Vec3(40, 1, 10));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(Movement, ShootingAGateStartsTheHitMovementOfItsObject) {
  auto gates = PlaceGateGroup({40, 0, 30}, R"([{"type": "Damage", "value": 0},
                                              {"x": 5, "type": "Range", "value": 0}])");
  ObstacleMovement& moving = gates[0]->gameObject().Add<ObstacleMovement>();
  moving.hasHitMovement = true;
  ObstacleMovement& still = gates[1]->gameObject().Add<ObstacleMovement>();
  // Gives the freshly added components a frame in the scene before the gates are hit.
  world.Frames(1);
  gates[0]->Hit(1);
  // This gate's movement keeps its default switches, so the gate's hit must not mark it as hit.
  gates[1]->Hit(1);
  EXPECT_TRUE(moving.isHit);
  EXPECT_FALSE(still.isHit);
}

}  // namespace
}  // namespace sr
