/*
 * Checks delayed steps that are tied to an owning behaviour. A test schedules a step, advances the
 * engine by whole frames of 0.02 s and looks at whether and when the step ran. Game time, the
 * owner's state and the returned handle each can hold a step back or end it, and the tests take
 * these in turn. Frame counts are chosen to stop just before and just after the due moment.
 */
#include "platform/tween/routine_runner.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/headless_host.h"
#include "platform/core/log.h"

namespace sr {
namespace {

class Owner : public Behaviour {};

class RoutineRunnerTest : public ::testing::Test {
 protected:
  Engine engine;
  // Member order matters: the host is built from the engine, and the calls below need an engine to
  // exist already.
  HeadlessHost host{engine, 0.02f};
  RoutineRunner& routines = Routines();
  GameObject& pool = NewObject("Object Pool");
  Owner& owner = pool.Add<Owner>();
};

TEST_F(RoutineRunnerTest, StepRunsOnceAfterItsSecondsOfGameTime) {
  int runs = 0;
  routines.After(owner, 2.0f, [&] { ++runs; });
  // 99 frames make 1.98 s, so the step due at 2 s must wait for the hundredth.
  host.RunFrames(99);
  EXPECT_EQ(runs, 0);
  host.RunFrames(1);
  EXPECT_EQ(runs, 1);
  host.RunFrames(100);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(routines.activeCount(), 0);
}

TEST_F(RoutineRunnerTest, TimeScaleZeroHoldsItBackAndOneResumesIt) {
  int runs = 0;
  routines.After(owner, 0.5f, [&] { ++runs; });
  host.RunFrames(10);
  engine.time().timeScale = 0;
  host.RunFrames(300);
  EXPECT_EQ(runs, 0);
  engine.time().timeScale = 1;
  // With the 10 frames before the freeze this makes 24, or 0.48 s; the 300 frozen frames add
  // nothing, and frame 25 completes 0.5 s.
  host.RunFrames(14);
  EXPECT_EQ(runs, 0);
  host.RunFrames(1);
  EXPECT_EQ(runs, 1);
}

TEST_F(RoutineRunnerTest, EndsWithItsOwnerButNotWithTheOwnerMerelyDisabled) {
  struct Case {
    const char* name;
    std::function<void(GameObject& parent, GameObject& object, Owner& owner)> act;
    bool runs;
  };
  const Case cases[] = {
      {"owner destroyed", [](GameObject&, GameObject&, Owner& o) { Destroy(o); }, false},
      {"object destroyed", [](GameObject&, GameObject& g, Owner&) { Destroy(g); }, false},
      {"object deactivated", [](GameObject&, GameObject& g, Owner&) { g.SetActive(false); }, false},
      {"parent deactivated, later reactivated",
       [](GameObject& p, GameObject&, Owner&) { p.SetActive(false); }, false},
      {"behaviour disabled", [](GameObject&, GameObject&, Owner& o) { o.enabled(false); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& parent = NewObject("Parent");
    GameObject& object = NewObject("Effect", &parent.transform());
    auto& o = object.Add<Owner>();
    bool ran = false;
    routines.After(o, 0.2f, [&] { ran = true; });
    host.RunFrames(3);
    c.act(parent, object, o);
    host.RunFrames(2);
    // Waking the parent must not revive a step that ended while it was inactive. The frames so far
    // reach only 0.1 s of the 0.2 s, so an early run cannot hide a mistake.
    parent.SetActive(true);
    host.RunFrames(10);
    EXPECT_EQ(ran, c.runs);
    Destroy(parent);
    host.RunFrames(1);
  }
}

TEST_F(RoutineRunnerTest, StepsMayStartAndStopRoutinesAndHandlesStaySafe) {
  int runs = 0;
  RoutineRunner::Handle second;
  const RoutineRunner::Handle first = routines.After(owner, 0.1f, [&] {
    ++runs;
    second = routines.After(owner, 0.1f, [&] { runs += 10; });
    routines.After(owner, 0.1f, [&] { runs += 100; }).Stop();
  });
  host.RunFrames(5);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(first.active());
  // Stopping an ended handle must leave the routine started since then alone, which the next check
  // confirms.
  first.Stop();
  EXPECT_TRUE(second.active());
  host.RunFrames(5);
  // 1 from the first step and 10 from the second; the 100 is missing because that routine was
  // stopped as soon as it was made.
  EXPECT_EQ(runs, 11);
  EXPECT_FALSE(second.active());
  EXPECT_FALSE(RoutineRunner::Handle().active());
}

TEST_F(RoutineRunnerTest, StopAllEndsOnlyThatOwnersRoutines) {
  auto& other = NewObject("Other").Add<Owner>();
  int runs = 0;
  routines.After(owner, 0.1f, [&] { ++runs; });
  routines.After(owner, 0.2f, [&] { ++runs; });
  routines.After(other, 0.1f, [&] { runs += 10; });
  EXPECT_EQ(routines.StopAll(owner), 2);
  host.RunFrames(20);
  EXPECT_EQ(runs, 10);
}

TEST_F(RoutineRunnerTest, InactiveOwnerStartsNothingAndIsNamed) {
  LogCapture log;
  pool.SetActive(false);
  bool ran = false;
  // Even a delay of 0 is refused while the owner's object is inactive, and activating it
  // afterwards does not bring the step back.
  const RoutineRunner::Handle h = routines.After(owner, 0, [&] { ran = true; });
  pool.SetActive(true);
  host.RunFrames(3);
  EXPECT_FALSE(ran);
  EXPECT_FALSE(h.active());
  EXPECT_EQ(log.Count("'Object Pool'"), 1);
}

}  // namespace
}  // namespace sr
