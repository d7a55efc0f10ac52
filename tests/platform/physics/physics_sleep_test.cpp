#include <gtest/gtest.h>

#include "physics_test_support.h"
#include "platform/core/headless_host.h"
#include "platform/physics/physics_world.h"

namespace sr {
namespace {

using namespace physics_test;

// A shot flying far ahead of the followed runner into a gate whose part of the scene sleeps: the
// gate wakes as the shot nears, and every hook comes on the same frame as with sleeping off.
std::string ShotThroughAFarGate(bool sleeping, bool& gateSlept) {
  Engine engine;
  HeadlessHost host{engine, 0.02f};
  engine.System<PhysicsWorld>();
  SleepIndex& index = engine.scene().sleepIndex();
  index.enabled(sleeping);
  index.reach = {10, 10, 0.1f};
  GameObject& runner = Place("Runner", {0, 0, 0});
  index.Follow(&runner.transform());
  std::vector<Heard> log;
  GameObject& element = Place("Element", {0, 0, 400});
  GameObject& gate = Place("Gate", {0, 0, 400}, &element.transform());
  AddBox(gate, {4, 3, 0.5f});
  Listen(gate, log);
  index.Add(element);
  host.RunFrames(5);
  gateSlept = element.sleepUnit()->asleep();

  GameObject& shot = Place("Shot", {0, 0, 5});
  AddSphere(shot, 0.2f);
  AddBody(shot, {0, 0, 60});
  host.RunFrames(500);
  return Summary(log);
}

TEST(PhysicsSleep, ABodyMeetsAVolumeOfASleepingPartOnTheSameStepAsIfNothingSlept) {
  bool slept = false, never = true;
  const std::string asleep = ShotThroughAFarGate(true, slept);
  const std::string awake = ShotThroughAFarGate(false, never);
  EXPECT_TRUE(slept);
  EXPECT_FALSE(never);
  EXPECT_NE(asleep, "");
  EXPECT_EQ(asleep, awake);
}

TEST(PhysicsSleep, APartWithABodyInOneOfItsVolumesStaysAwake) {
  Engine engine;
  HeadlessHost host{engine, 0.02f};
  engine.System<PhysicsWorld>();
  SleepIndex& index = engine.scene().sleepIndex();
  index.reach = {10, 10, 0.1f};
  GameObject& runner = Place("Runner", {0, 0, 0});
  index.Follow(&runner.transform());
  GameObject& element = Place("Element", {0, 0, 300});
  AddBox(element, {2, 2, 2});
  std::vector<Heard> log;
  Listen(element, log);
  index.Add(element);
  GameObject& resting = Place("Body", {0, 0, 300});
  AddSphere(resting, 0.2f);
  AddBody(resting);
  host.RunFrames(30);
  EXPECT_FALSE(element.sleepUnit()->asleep());
  EXPECT_EQ(Summary(log), "E1:Body S2-30:Body");
}

}  // namespace
}  // namespace sr
