#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/headless_host.h"

namespace sr {
namespace {

// Counts its frame, after-frame and physics steps.
class Counter : public Behaviour {
 public:
  int frames = 0, afterFrames = 0, steps = 0;
  void OnFrame() override { ++frames; }
  void OnAfterFrame() override { ++afterFrames; }
  void OnPhysicsStep() override { ++steps; }
};

// A runner moving along z at 10 units a second, and elements along the track, each its own unit.
class SleepIndexTest : public ::testing::Test {
 protected:
  SleepIndexTest() {
    engine.scene().sleepIndex().Follow(&runner.transform());
    engine.scene().sleepIndex().reach = {50, 10, 1};
  }
  Counter& Element(float z) {
    GameObject& root = NewObject("Element");
    root.transform().position({0, 0, z});
    Counter& c = NewObject("Part", &root.transform()).Add<Counter>();
    engine.scene().sleepIndex().Add(root);
    return c;
  }
  void RunTo(float z) {
    while (runner.transform().position().z < z) {
      const Vec3 p = runner.transform().position();
      runner.transform().position({p.x, p.y, p.z + 10 * host.frameSeconds()});
      host.RunFrames(1);
    }
  }
  Engine engine;
  HeadlessHost host{engine, 0.02f};
  GameObject& runner = NewObject("Runner");
};

TEST_F(SleepIndexTest, AFarElementTakesNoStepsUntilTheRunnerNearsIt) {
  Counter& near = Element(20);
  Counter& far = Element(200);
  host.RunFrames(10);
  EXPECT_EQ(near.frames, 10);
  EXPECT_EQ(near.afterFrames, 10);
  EXPECT_EQ(near.steps, 10);
  EXPECT_LE(far.frames, 2);  // awake for the first frames after it was made
  const int before = far.frames;
  EXPECT_TRUE(far.gameObject().sleepUnit()->asleep());
  EXPECT_TRUE(far.transform().sleeping());

  RunTo(100);  // the window reaches 150: still asleep
  EXPECT_EQ(far.frames, before);
  RunTo(160);  // 160 + 50 reaches the element's span
  EXPECT_FALSE(far.gameObject().sleepUnit()->asleep());
  const int woken = far.frames;
  host.RunFrames(3);
  EXPECT_EQ(far.frames, woken + 3);
}

TEST_F(SleepIndexTest, BehindAnElementSleepsOnlyOnceItHasBeenPassedForTheSettlingTime) {
  Counter& passed = Element(5);
  RunTo(16);  // its far end plus the 10 behind: just passed
  const int at = passed.frames;
  host.RunFrames(25);  // 0.5 s of the 1 s settling time
  EXPECT_EQ(passed.frames, at + 25);
  host.RunFrames(60);
  EXPECT_TRUE(passed.gameObject().sleepUnit()->asleep());
  const int asleep = passed.frames;
  host.RunFrames(10);
  EXPECT_EQ(passed.frames, asleep);
}

TEST_F(SleepIndexTest, TouchingASleepingElementWakesItBeforeTheChangeAndForItsNextSteps) {
  Counter& far = Element(300);
  host.RunFrames(5);
  SleepUnit& unit = *far.gameObject().sleepUnit();
  ASSERT_TRUE(unit.asleep());

  far.transform().localPosition({1, 0, 0});  // a write
  EXPECT_FALSE(unit.asleep());
  host.RunFrames(1);
  const int frames = far.frames;
  host.RunFrames(3);  // it sleeps again, being far
  EXPECT_TRUE(unit.asleep());
  EXPECT_LE(far.frames, frames + 3);

  far.gameObject().SetActive(false);  // an activation change
  EXPECT_FALSE(unit.asleep());
  far.gameObject().SetActive(true);
  host.RunFrames(3);
  ASSERT_TRUE(unit.asleep());
  NewObject("Child", &far.transform());  // a new child
  EXPECT_FALSE(unit.asleep());
  host.RunFrames(3);
  ASSERT_TRUE(unit.asleep());
  far.enabled(false);  // an enable change
  EXPECT_FALSE(unit.asleep());
}

TEST_F(SleepIndexTest, AnObjectLeavingASleepingElementWakesItAndTakesStepsOfItsOwn) {
  Counter& far = Element(300);
  host.RunFrames(5);
  ASSERT_TRUE(far.gameObject().sleepUnit()->asleep());
  far.transform().SetParent(nullptr);
  EXPECT_EQ(far.gameObject().sleepUnit(), nullptr);
  const int frames = far.frames;
  host.RunFrames(5);
  EXPECT_EQ(far.frames, frames + 5);
}

TEST_F(SleepIndexTest, WithSleepingOffOrAKeyPressedEveryElementTakesEveryStep) {
  Counter& far = Element(300);
  host.RunFrames(5);
  ASSERT_TRUE(far.gameObject().sleepUnit()->asleep());
  engine.input().SetKey(Key::Space, true);
  host.RunFrames(1);
  EXPECT_FALSE(far.gameObject().sleepUnit()->asleep());
  engine.input().SetKey(Key::Space, false);

  engine.scene().sleepIndex().enabled(false);
  const int frames = far.frames;
  host.RunFrames(5);
  EXPECT_EQ(far.frames, frames + 5);
  EXPECT_EQ(engine.scene().sleepIndex().asleepCount(), 0u);
}

TEST_F(SleepIndexTest, StepsKeepCreationOrderAcrossSleepAndWaking) {
  std::vector<int> order;
  class Noter : public Behaviour {
   public:
    std::vector<int>* out = nullptr;
    int id = 0;
    void OnFrame() override { out->push_back(id); }
  };
  for (int i = 0; i < 4; ++i) {
    GameObject& root = NewObject("Element");
    root.transform().position({0, 0, i % 2 ? 500.0f : 0.0f});
    Noter& n = root.Add<Noter>();
    n.out = &order;
    n.id = i;
    engine.scene().sleepIndex().Add(root);
  }
  host.RunFrames(5);
  order.clear();
  host.RunFrames(1);
  EXPECT_EQ(order, (std::vector<int>{0, 2}));
  // The far ones wake; the near ones, now behind, settle for a second before they sleep.
  runner.transform().position({0, 0, 480});
  order.clear();
  host.RunFrames(1);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

}  // namespace
}  // namespace sr
