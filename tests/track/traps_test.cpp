/*
 * Places a trap from a list of phases, steps time and checks where it stands, which way it faces
 * and its phase counter. Phases run in order, a phase taking its time plus its delay, and start
 * over after the last unless an explode phase ends the run.
 */
#include <gtest/gtest.h>

#include <string>

#include "obstacle_fixture.h"
#include "platform/core/log.h"
#include "track/traps.h"

namespace sr {
namespace {

constexpr float kNear = 1e-3f;

class TrapCycle : public ::testing::Test {
 protected:
  void SetUp() override { world.Start(); }
  Traps& Place(const std::string& fields) {
    GameObject& object =
        PlaceElement(R"({"kind": "Trap", "position": [40, 1, 10], )" + fields + "}");
    world.Frames(1);
    return *object.Get<Traps>();
  }
  static Vec3 At(const Traps& t) { return t.transform().position(); }
  // Degrees from +z towards +x, from -180 to 180; half a turn may come out with either sign, hence
  // the abs in the test.
  static float Yaw(const Traps& t) {
    const Vec3 f = t.transform().forward();
    return std::atan2(f.x, f.z) * 180 / 3.14159265f;
  }

  // Declared before the world, so it is built first and outlives it.
  LogCapture log;
  GameWorld world;
};

TEST_F(TrapCycle, PhasesRunInListOrderAfterTheStartDelayAndThenStartAgain) {
  Traps& trap = Place(R"("startDelay": 0.3, "phases": [
      {"mode": "rotate", "vector": [0, 90, 0], "time": 0.5, "delay": 0.2},
      {"mode": "move", "vector": [0, 0, 2], "time": 0.5, "delay": 0.2, "ease": "InOutSine"},
      {"mode": "move", "vector": [2, 0, 0], "time": 0.5, "delay": 0.2}])");
  world.Seconds(0.25f);
  EXPECT_EQ(At(trap), Vec3(40, 1, 10));
  EXPECT_NEAR(Yaw(trap), 0, kNear);
  world.Seconds(0.7f);  // 0.95 s: turned, waiting
  EXPECT_NEAR(Yaw(trap), 90, kNear);
  EXPECT_EQ(At(trap), Vec3(40, 1, 10));
  EXPECT_EQ(trap.phaseCount, 1);
  world.Seconds(0.7f);  // 1.65 s: first move done
  // The trap faces +x by now, yet z grows by 2: moves follow the world's axes, not its own.
  EXPECT_NEAR(At(trap).z, 12, kNear);
  EXPECT_NEAR(At(trap).x, 40, kNear);
  world.Seconds(0.7f);  // 2.35 s: second move done
  EXPECT_NEAR(At(trap).x, 42, kNear);
  EXPECT_EQ(trap.phaseCount, 3);
  world.Seconds(0.7f);  // 3.05 s: the rotation again, world positions kept
  EXPECT_NEAR(std::abs(Yaw(trap)), 180, kNear);
  EXPECT_EQ(trap.phaseCount, 1);
  world.Seconds(0.7f);
  EXPECT_NEAR(At(trap).z, 14, kNear);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(TrapCycle, AnExplodePhaseEndsTheCycle) {
  Traps& trap = Place(R"("phases": [
      {"mode": "move", "vector": [0, 0, 1], "time": 0.2},
      {"mode": "explode"},
      {"mode": "move", "vector": [0, 0, 5], "time": 0.2}])");
  world.Seconds(3);
  // 10 + 1 from the first phase; the 5 after the explode is never added.
  EXPECT_NEAR(At(trap).z, 11, kNear);
  EXPECT_EQ(trap.phaseCount, 2);
}

TEST_F(TrapCycle, AnEmptyPhaseListNeverMoves) {
  Traps& trap = Place(R"("startDelay": 0.1, "phases": [])");
  world.Seconds(2);
  EXPECT_EQ(At(trap), Vec3(40, 1, 10));
  EXPECT_EQ(trap.phaseCount, 0);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace sr
