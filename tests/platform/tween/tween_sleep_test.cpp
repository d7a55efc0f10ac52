/*
 * Runs the same tweens on a pair of objects and compares them while one is asleep or has just
 * woken. A few frames let the sleeper drop off, because the focus starts far away; it is then
 * woken by the focus coming near, by a tween of its own ending or starting, or by a new tween. The
 * object that stays awake supplies the expected values.
 */
#include <gtest/gtest.h>

#include "platform/core/headless_host.h"
#include "platform/render/renderer.h"
#include "platform/tween/tween_engine.h"

namespace sr {
namespace {

// Two identical tweened objects far along z, one in a part of the scene that sleeps while the
// focus is away and one that never does: after waking, the sleeper matches the other to the bit.
class TweenSleepTest : public ::testing::Test {
 protected:
  TweenSleepTest() {
    SleepIndex& index = engine.scene().sleepIndex();
    index.Follow(&focus.transform());
    index.reach = {10, 10, 0.1f};
    sleeper.transform().position({0, 0, 500});
    watcher.transform().position({0, 0, 500});
    // Only the sleeper is handed to the index, which is what leaves the watcher awake at the same
    // spot.
    index.Add(sleeper);
  }
  SleepUnit& unit() { return *sleeper.sleepUnit(); }
  void WakeByNearing() { focus.transform().position({0, 0, 495}); }

  Engine engine;
  HeadlessHost host{engine, 1.0f / 60};
  TweenEngine& tweens = Tweens();
  GameObject& focus = NewObject("Focus");
  GameObject& sleeper = NewObject("Sleeper");
  GameObject& watcher = NewObject("Watcher");
};

TEST_F(TweenSleepTest, AnEndlessTweenOfASleepingPartWritesNothingAndWakesInStep) {
  for (GameObject* o : {&sleeper, &watcher}) {
    tweens.MoveLocalX(o->transform(), 3, 0.7f).Repeat(-1, LoopMode::Yoyo).WithEase(Ease::InOutQuad);
    auto& r = o->Add<Renderer>();
    r.material();
    tweens.ColorTo(r, Color{0, 0, 1, 1}, 0.9f).Repeat(-1, LoopMode::Yoyo);
  }
  host.RunFrames(3);
  ASSERT_TRUE(unit().asleep());
  const Vec3 asleepAt = sleeper.transform().localPosition();
  // 203 frames are about 3.4 s, so the 0.7 s move is in its fifth leg when the sleeper wakes and
  // must resume there.
  host.RunFrames(200);
  EXPECT_EQ(sleeper.transform().localPosition(), asleepAt);
  EXPECT_NE(watcher.transform().localPosition(), asleepAt);

  WakeByNearing();
  host.RunFrames(1);
  ASSERT_FALSE(unit().asleep());
  for (int i = 0; i < 30; ++i) {
    EXPECT_EQ(sleeper.transform().localPosition(), watcher.transform().localPosition()) << i;
    EXPECT_EQ(sleeper.Get<Renderer>()->material().color.b,
              watcher.Get<Renderer>()->material().color.b);
    host.RunFrames(1);
  }
}

TEST_F(TweenSleepTest, ATweenEndingOrStartingWhileItsPartSleepsWakesItOnTheSameFrame) {
  int sleeperDone = 0, watcherDone = 0;
  tweens.MoveLocalY(sleeper.transform(), 2, 1).OnDone([&] { ++sleeperDone; });
  tweens.MoveLocalY(watcher.transform(), 2, 1).OnDone([&] { ++watcherDone; });
  tweens.ScaleTo(sleeper.transform(), 2, 0.5f).WithDelay(2);
  tweens.ScaleTo(watcher.transform(), 2, 0.5f).WithDelay(2);
  host.RunFrames(3);
  ASSERT_TRUE(unit().asleep());
  while (watcherDone == 0) {
    host.RunFrames(1);
    EXPECT_EQ(sleeperDone, watcherDone);
  }
  EXPECT_EQ(sleeper.transform().localPosition(), watcher.transform().localPosition());
  host.RunFrames(5);  // asleep again until the delayed tween starts
  ASSERT_TRUE(unit().asleep());
  for (int i = 0; i < 120; ++i) {
    host.RunFrames(1);
    // While asleep the sleeper's scale is not written, so the two are comparable only when it is
    // awake.
    if (!unit().asleep()) {
      EXPECT_EQ(sleeper.transform().localScale(), watcher.transform().localScale()) << i;
    }
  }
  // Needed because a sleeper that never woke would skip every comparison in the loop.
  EXPECT_EQ(sleeper.transform().localScale(), Vec3(2));
}

TEST_F(TweenSleepTest, ANewTweenOnASleepingTargetWakesItsPart) {
  host.RunFrames(3);
  ASSERT_TRUE(unit().asleep());
  tweens.MoveLocalZ(sleeper.transform(), 1, 1);
  // No frame runs in between: the call that adds the tween does the waking.
  EXPECT_FALSE(unit().asleep());
}

}  // namespace
}  // namespace sr
