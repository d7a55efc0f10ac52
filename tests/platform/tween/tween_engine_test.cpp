/*
 * Exercises tweens from creation to their end: timing, easing, loops, ids, targets, rotation,
 * jumps and shakes. A test creates tweens, runs a known number of frames and compares the target
 * with hand-worked values, using exact equality where a tween must land on its end. Much of it
 * concerns what happens when tweens overlap: finishing snaps to the end value and may run the
 * completion step, while stopping leaves the target where it is. Completion steps may themselves
 * finish, stop or create tweens, so the order of calls matters.
 */
#include "platform/tween/tween_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/headless_host.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "platform/ui/image.h"

namespace sr {
namespace {

float QuatCloseness(Quat a, Quat b) {
  // A quaternion and its negative are the same rotation, hence the absolute value. The result is
  // the cosine of half the angle between two unit rotations: 1 means equal, 0 means half a turn
  // apart, and 0.99999 allows about half a degree.
  return std::fabs(glm::dot(a, b));
}

class TweenEngineTest : public ::testing::Test {
 protected:
  // Frames of 0.02 s: 50 of them sum to a hair under 1 s in floats, which must still count as 1 s.
  Engine engine;
  // Declared after the engine it is built from; the members below rely on that engine too, so keep
  // this order.
  HeadlessHost host{engine, 0.02f};
  TweenEngine& tweens = Tweens();
  GameObject& box = NewObject("Box");
  Transform& t = box.transform();
};

TEST_F(TweenEngineTest, TweenEndsExactlyOnItsDurationWithDefaultEase) {
  t.position({4, 1, 2});
  int done = 0;
  tweens.MoveX(t, 0, 1.0f).OnDone([&] { ++done; });

  host.RunFrames(25);
  EXPECT_NEAR(t.position().x, 4 - 4 * 0.75f, 1e-4f);  // out-quad at half time
  host.RunFrames(24);
  EXPECT_EQ(done, 0);
  EXPECT_GT(t.position().x, 0.0f);
  host.RunFrames(1);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(t.position(), Vec3(0, 1, 2));  // the other axes stay free
  host.RunFrames(5);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenEngineTest, StartValueIsReadAfterTheDelayNotAtCreation) {
  tweens.MoveLocal(t, {10, 0, 0}, 1.0f).WithDelay(0.5f).WithEase(Ease::Linear);
  host.RunFrames(10);
  EXPECT_EQ(t.localPosition(), Vec3(0));  // waiting
  t.localPosition({4, 0, 0});             // moved by someone else during the delay
  // The start is read as 4 once the delay ends, so halfway to 10 is 7. A start read at creation
  // would give 5.
  host.RunFrames(15 + 25);                // 0.5 s delay, then half the tween
  EXPECT_NEAR(t.localPosition().x, 7.0f, 1e-4f);
}

TEST_F(TweenEngineTest, TweenMadeDuringAFrameCountsFromTheNextFrame) {
  // A behaviour starts a 0.1 s tween in its frame step: it must take 5 more frames, not 4.
  struct Starter : Behaviour {
    bool done = false;
    void OnFrame() override {
      // The flag limits this to one tween; without it each frame would start another.
      if (!started) Tweens().MoveX(transform(), 1, 0.1f).OnDone([this] { done = true; });
      started = true;
    }
    bool started = false;
  };
  auto& starter = box.Add<Starter>();
  // The first of these frames creates the tween and does not count towards it, so only 4 of the 5
  // frames needed for 0.1 s have passed.
  host.RunFrames(5);
  EXPECT_FALSE(starter.done);
  host.RunFrames(1);
  EXPECT_TRUE(starter.done);
}

TEST_F(TweenEngineTest, ZeroDurationTweenCompletesOnTheNextUpdateUnlessTimeIsFrozen) {
  int done = 0;
  tweens.ScaleTo(t, 3.0f, 0).OnDone([&] { ++done; });
  EXPECT_EQ(done, 0);
  // Frozen time holds back even a tween with no duration, so completion needs a frame in which
  // game time moves.
  engine.time().timeScale = 0;
  host.RunFrames(3);
  EXPECT_EQ(done, 0);
  engine.time().timeScale = 1;
  host.RunFrames(1);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(t.localScale(), Vec3(3));
}

TEST_F(TweenEngineTest, YoyoPunchReturnsExactlyToTheStartScale) {
  t.localScale({1.3f, 1.3f, 1.3f});
  // A second host drives the same engine with shorter frames. Nine of them make 0.15 s, exactly
  // the two loops of 0.075 s.
  HeadlessHost sixty(engine, 1.0f / 60.0f);
  // By offset, 0.075 is added to the start scale, giving a peak of 1.375; the second loop runs
  // back to 1.3.
  tweens.ScaleTo(t, 0.075f, 0.075f).ByOffset().Repeat(2, LoopMode::Yoyo);
  sixty.RunFrames(4);
  EXPECT_GT(t.localScale().x, 1.3f + 0.07f);  // near the peak at 0.067 s
  sixty.RunFrames(5);
  EXPECT_EQ(t.localScale(), Vec3(1.3f));
  EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenEngineTest, RapidPunchesThatFinishTheLastOneNeverDriftTheScale) {
  // Each hit finishes the running punch without callbacks, then punches again (a stat gate).
  auto punch = [&] {
    // Finishing a two-loop yoyo puts the scale back at its start. Without this, the next punch
    // would take a half-grown scale as its start and return there, so the box would creep larger
    // with each hit.
    tweens.FinishTweensOf(t, Callbacks::Skip);
    tweens.ScaleTo(t, 0.075f, 0.075f).ByOffset().Repeat(2, LoopMode::Yoyo);
  };
  for (int i = 0; i < 12; ++i) {
    punch();
    // Gaps of 1, 2 and 3 frames interrupt the 0.15 s punch at different points.
    host.RunFrames(1 + i % 3);
  }
  host.RunFrames(10);
  EXPECT_EQ(t.localScale(), Vec3(1));
}

TEST_F(TweenEngineTest, RestartLoopsReplayFromTheStartAndFinishOnTheEnd) {
  // Each 0.2 s loop climbs from 0 to 2 again, so at 0.3 s the height is 1, and after the third
  // loop it stays at 2.
  tweens.MoveLocalY(t, 2, 0.2f).WithEase(Ease::Linear).Repeat(3);
  host.RunFrames(15);  // 0.3 s: half way through the second loop
  EXPECT_NEAR(t.localPosition().y, 1.0f, 1e-4f);
  host.RunFrames(15);
  EXPECT_EQ(t.localPosition().y, 2.0f);
  EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenEngineTest, EndlessYoyoRunsUntilStopped) {
  // A count of -1 means no end. 500 frames are 10 s, or 100 loops, and the value must still lie
  // between its two ends.
  const Tween swing = tweens.MoveLocalX(t, 3, 0.1f).Repeat(-1, LoopMode::Yoyo);
  host.RunFrames(500);
  EXPECT_TRUE(swing.active());
  EXPECT_GE(t.localPosition().x, 0.0f);
  EXPECT_LE(t.localPosition().x, 3.0f);
  swing.Stop();
  const float where = t.localPosition().x;
  host.RunFrames(3);
  EXPECT_EQ(t.localPosition().x, where);
  EXPECT_FALSE(swing.active());
}

TEST_F(TweenEngineTest, FinishSnapsEveryKindToItsExactEndValue) {
  auto& renderer = box.Add<Renderer>();
  renderer.materials.resize(2);
  auto& image = NewObject("Bar").Add<Image>();
  GameObject& child = NewObject("Child", &t);
  t.position({1, 2, 3});
  t.localRotation(EulerToQuat({0, 30, 0}));
  float value = 5;

  const Color red{1, 0, 0, 1};
  tweens.MoveLocal(child.transform(), {0.3f, 0.7f, 0.1f}, 1);
  tweens.MoveZ(t, 9.1f, 1);
  tweens.TurnLocalTo(child.transform(), {10, 20, 30}, 1);
  tweens.ScaleTo(t, {0.7f, 1, 0.7f}, 1);
  tweens.ScaleAxis(child.transform(), Axis::Z, 0, 1);
  tweens.ColorTo(renderer, 1, red, 1);
  tweens.ColorTo(image, red, 1);
  tweens.FillTo(image, 0.35f, 1);
  tweens.Value(
      box, [&] { return value; }, [&](float v) { value = v; }, -2.5f, 1);
  // Only 0.14 s of 1 s has passed, so the end values checked below can come only from finishing.
  host.RunFrames(7);  // everything part way

  // A transform counts as its own target: t has the z move and the scale, the child has its move,
  // turn and axis scale. With one on the renderer, two on the image and the value tween, that
  // accounts for all nine.
  EXPECT_EQ(tweens.FinishTweensOf(t), 2);
  EXPECT_EQ(tweens.FinishTweensOf(child.transform()), 3);
  EXPECT_EQ(tweens.FinishTweensOf(renderer), 1);
  EXPECT_EQ(tweens.FinishTweensOf(image), 2);
  EXPECT_EQ(tweens.activeCount(), 1);  // the value tween has no target to finish it by

  EXPECT_EQ(t.position().z, 9.1f);
  EXPECT_EQ(t.localScale(), Vec3(0.7f, 1, 0.7f));
  EXPECT_EQ(child.transform().localPosition(), Vec3(0.3f, 0.7f, 0.1f));
  EXPECT_EQ(child.transform().localScale(), Vec3(1, 1, 0));
  EXPECT_EQ(child.transform().localRotation(), glm::normalize(EulerToQuat({10, 20, 30})));
  EXPECT_EQ(renderer.materials[1].color, red);
  EXPECT_EQ(renderer.materials[0].color, Color{});
  EXPECT_EQ(image.color, red);
  EXPECT_EQ(image.fillAmount(), 0.35f);
  host.RunFrames(50);
  EXPECT_EQ(value, -2.5f);
}

TEST_F(TweenEngineTest, FinishWithoutCallbacksSnapsAndRunsNoStepButFinishWithRunsItOnce) {
  int skipped = 0, run = 0;
  tweens.MoveY(t, -5, 0.35f).OnDone([&] { ++skipped; });
  host.RunFrames(3);
  tweens.FinishTweensOf(t, Callbacks::Skip);
  EXPECT_EQ(t.position().y, -5.0f);
  EXPECT_EQ(skipped, 0);

  const Tween grow = tweens.ScaleTo(t, 2.0f, 1).OnDone([&] { ++run; });
  grow.Finish();
  // The second call finds the tween already ended, so the step runs once, and the 60 frames after
  // it add no further run.
  grow.Finish();
  host.RunFrames(60);
  EXPECT_EQ(run, 1);
  EXPECT_EQ(skipped, 0);
  EXPECT_FALSE(grow.active());
}

TEST_F(TweenEngineTest, FinishingATweenStillInItsDelayReadsItsStartFirst) {
  t.position({0, 2, 0});
  // Only 0.06 s of the 0.2 s delay passes before the finish, so the start is still unread. Taking
  // it at creation would end at 2 - 3 = -1.
  tweens.MoveY(t, -3, 0.1f).ByOffset().WithDelay(0.2f);
  host.RunFrames(3);
  t.position({0, 5, 0});
  tweens.FinishTweensOf(t, Callbacks::Skip);
  EXPECT_EQ(t.position().y, 2.0f);  // 5 - 3: the offset applies to the value at finishing time
}

TEST_F(TweenEngineTest, IdsAreTextOrNumberAndStopByIdLeavesOtherIdsRunning) {
  GameObject& carrier = NewObject("TimeManager");
  int fired = 0;
  Delay(
      carrier.transform(), 0.5f, [&] { ++fired; }, 1);
  // The text "1" and the number 1 are different ids, so stopping the number leaves this one
  // running.
  Delay(
      carrier.transform(), 0.5f, [&] { fired += 10; }, "1");
  Delay(
      carrier.transform(), 0.5f, [&] { fired += 100; }, "HSFlagUp");
  Delay(
      carrier.transform(), 0.5f, [&] { fired += 1000; }, 1);

  EXPECT_EQ(tweens.StopTweens(1), 2);
  EXPECT_FALSE(tweens.IsRunning(1));
  EXPECT_TRUE(tweens.IsRunning("1"));
  // The text is put together at run time to show that ids match by content and not by address.
  EXPECT_TRUE(tweens.IsRunning(std::string("HSFlag") + "Up"));
  host.RunFrames(30);
  // Only the two text ids were left to fire: 10 + 100.
  EXPECT_EQ(fired, 110);
  EXPECT_FALSE(tweens.IsRunning("1"));
  EXPECT_EQ(tweens.StopTweens("never used"), 0);
}

TEST_F(TweenEngineTest, DelaysOnOneCarrierEachCompleteOnTheirOwnTime) {
  GameObject& carrier = NewObject("TimeManager");
  carrier.transform().position({3, 0, 0});
  std::vector<int> order;
  // Added out of order on purpose. After 5 frames (0.1 s) just the two delays of one tenth are
  // done; after 15 the others follow by due time.
  for (const int tenths : {3, 1, 2, 1})
    Delay(carrier.transform(), 0.1f * tenths, [&order, tenths] { order.push_back(tenths); });
  host.RunFrames(5);
  EXPECT_EQ(order, (std::vector<int>{1, 1}));
  host.RunFrames(10);
  EXPECT_EQ(order, (std::vector<int>{1, 1, 2, 3}));
  // The carrier began at x 3, so delays do move it: use one whose position nothing else depends
  // on.
  EXPECT_EQ(carrier.transform().position().x, 0.0f);
}

TEST_F(TweenEngineTest, TargetDestroyedMidTweenEndsQuietly) {
  LogCapture log;
  GameObject& doomed = NewObject("Doomed");
  auto& image = doomed.Add<Image>();
  int done = 0;
  const Tween move = tweens.Move(doomed.transform(), {0, 0, 5}, 0.5f).OnDone([&] { ++done; });
  tweens.FillTo(image, 0, 0.5f).WithId("fill").OnDone([&] { ++done; });
  host.RunFrames(5);
  // Both tweens are a fifth of the way through. Losing the target must end them without running
  // their steps and without logging anything.
  Destroy(doomed);
  host.RunFrames(40);
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(move.active());
  EXPECT_FALSE(tweens.IsRunning("fill"));
  EXPECT_EQ(tweens.activeCount(), 0);
  EXPECT_EQ(tweens.FinishTweens("fill"), 0);
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(TweenEngineTest, CompletionStepsMayFinishStopAndStartTweensSafely) {
  GameObject& other = NewObject("Other");
  int otherDone = 0, chained = 0;
  tweens.MoveX(other.transform(), 7, 1).OnDone([&] { ++otherDone; });
  const Tween doomed = tweens.MoveY(other.transform(), 7, 1).WithDelay(0.5f);
  tweens.ScaleTo(t, 2.0f, 0.1f).OnDone([&] {
    // This also finishes the y move that is still in its delay, which is why the other object ends
    // at 7 on both axes.
    tweens.FinishTweensOf(other.transform());  // finishes the x move (and runs its step)...
    doomed.Stop();                             // ...and stopping an ended tween is harmless
    tweens.StopTweensOf(t);                    // this tween itself has ended already
    // A tween made here is reachable at once and counts from the next frame.
    tweens.ScaleTo(t, 4.0f, 0.04f).WithId("next").OnDone([&] { ++chained; });
    EXPECT_TRUE(tweens.IsRunning("next"));
  });
  host.RunFrames(5);
  EXPECT_EQ(otherDone, 1);
  EXPECT_EQ(other.transform().position(), Vec3(7, 7, 0));  // the delayed y move read its start
  EXPECT_EQ(t.localScale(), Vec3(2));
  // The chained tween lasts 0.04 s, two frames, and the frame that created it does not count.
  host.RunFrames(1);
  EXPECT_EQ(chained, 0);
  host.RunFrames(1);
  EXPECT_EQ(chained, 1);
  EXPECT_EQ(t.localScale(), Vec3(4));
}

TEST_F(TweenEngineTest, FinishByIdRunsOnlyTweensAliveWhenCalled) {
  // A step that re-arms the same id must not be finished again by the same call.
  GameObject& carrier = NewObject("TimeManager");
  int runs = 0;
  // A std::function can be named inside its own body, which lets the step schedule itself again
  // under the same id.
  std::function<void()> rearm = [&] {
    ++runs;
    Delay(carrier.transform(), 1, rearm, "loop");
  };
  Delay(carrier.transform(), 1, rearm, "loop");
  EXPECT_EQ(tweens.FinishTweens("loop"), 1);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(tweens.IsRunning("loop"));
  // The delay armed by the step still refers to locals of this test, so it is ended before they go
  // out of scope.
  tweens.StopTweens("loop");
}

// The character rig's carousel: each shot finishes the pending turn (running its step, which
// starts the turn) and then every running turn, then schedules a new turn of 72 degrees.
class Carousel : public Behaviour {
 public:
  // Must be set before the first shot, since Fire dereferences it unchecked.
  Transform* carrier = nullptr;
  // Scales both times: at 0.4 the turn starts 0.1 s after the shot and lasts 0.2 s.
  float bulletRate = 0.4f;
  void Fire() {
    // The instance id keeps carousels apart, so one firing cannot finish another's pending turn.
    const TweenId id = "spoolrotate" + std::to_string(instanceId());
    // This order is needed: finishing the delay starts its turn, and the next call then snaps that
    // turn to its end. Swapped, the turn would still be running when the next one is scheduled.
    Tweens().FinishTweens(id);
    Tweens().FinishTweensOf(transform());
    Delay(
        *carrier, 0.25f * bulletRate,
        [this] {
          Tweens().TurnBy(transform(), {0, 72, 0}, 0.5f * bulletRate);
        },
        id);
  }
};

TEST_F(TweenEngineTest, FiveCarouselTurnsReturnToTheStartRotationWhateverTheShotTiming) {
  GameObject& carrier = NewObject("TimeManager");
  GameObject& rig = NewObject("Rig");
  rig.transform().localRotation(EulerToQuat({0, 0, 20}));
  GameObject& spools = NewObject("Spools", &rig.transform());
  spools.transform().localRotation(EulerToQuat({10, 30, 0}));
  auto& carousel = spools.Add<Carousel>();
  carousel.carrier = &carrier.transform();
  const Quat start = spools.transform().localRotation();

  // Five turns of 72 degrees make a full circle. The gaps hit different stages: 1, 2 and 3 frames
  // fall inside the 0.1 s delay, 7 falls inside the turn, and 30 lets everything end.
  for (const int gap : {1, 30, 3, 7, 2}) {  // shots closer and farther apart than the turn
    carousel.Fire();
    host.RunFrames(gap);
  }
  host.RunFrames(30);
  EXPECT_EQ(tweens.activeCount(), 0);
  EXPECT_GT(QuatCloseness(spools.transform().localRotation(), start), 0.99999f);

  carousel.Fire();  // a sixth shot: exactly one fifth of a turn about the local up axis
  host.RunFrames(30);
  // Multiplying on the right turns about the object's own axis; on the left it would be the
  // parent's.
  const Quat turned = start * glm::angleAxis(glm::radians(72.0f), Vec3(0, 1, 0));
  EXPECT_GT(QuatCloseness(spools.transform().localRotation(), turned), 0.99999f);
}

TEST_F(TweenEngineTest, TurnByAddsAboutLocalOrWorldAxesAndSpinsWholeTurns) {
  GameObject& tilted = NewObject("Tilted");
  const Quat tilt = EulerToQuat({40, 0, 0});
  t.rotation(tilt);
  tilted.transform().rotation(tilt);
  tweens.TurnBy(t, {0, 90, 0}, 0.2f, Axes::Local);
  tweens.TurnBy(tilted.transform(), {0, 90, 0}, 0.2f, Axes::World);
  GameObject& spinner = NewObject("Spinner");
  // As a quaternion, 360 degrees equals no turn at all, so blending between start and end
  // rotations would leave the spinner still. The check at half time proves that it really goes
  // round.
  tweens.TurnBy(spinner.transform(), {0, 0, 360}, 0.2f).WithEase(Ease::Linear);

  host.RunFrames(5);
  const Quat spinHalf = spinner.transform().rotation();
  EXPECT_LT(QuatCloseness(spinHalf, kIdentity), 0.01f);  // half a turn: upside down
  host.RunFrames(5);
  const Quat yaw = glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0));
  EXPECT_GT(QuatCloseness(t.rotation(), tilt * yaw), 0.99999f);
  EXPECT_GT(QuatCloseness(tilted.transform().rotation(), yaw * tilt), 0.99999f);
  EXPECT_GT(QuatCloseness(spinner.transform().rotation(), kIdentity), 0.99999f);
}

TEST_F(TweenEngineTest, TurnToTakesTheShortestWay) {
  // From 350 to 10 is 20 degrees through 0, so half time gives the identity. The long way round
  // would pass 180.
  t.localEulerAngles({0, 350, 0});
  tweens.TurnLocalTo(t, {0, 10, 0}, 0.2f).WithEase(Ease::Linear);
  host.RunFrames(5);
  EXPECT_GT(QuatCloseness(t.localRotation(), kIdentity), 0.99999f);  // through 0, not 180
  host.RunFrames(5);
  EXPECT_EQ(t.localRotation(), glm::normalize(EulerToQuat({0, 10, 0})));
}

TEST_F(TweenEngineTest, JumpArcsAboveItsLineAndLandsExactlyOnItsEnd) {
  t.position({0, 0.5f, 10});
  const Vec3 end{2.5f, 1.3f, 14};
  tweens.JumpTo(t, end, 3, 1, 0.5f).WithEase(Ease::InQuad);
  float highest = 0;
  // 24 of the 25 frames, so the peak is measured before landing. The straight line climbs only
  // from 0.5 to 1.3, so a height above 3 must come from the arc.
  for (int i = 0; i < 24; ++i) {
    host.RunFrames(1);
    highest = std::max(highest, t.position().y);
  }
  EXPECT_GT(highest, 3.0f);
  host.RunFrames(1);
  EXPECT_EQ(t.position(), end);

  // Two hops to the local origin under a moved parent, ending exactly there.
  GameObject& slot = NewObject("Slot");
  slot.transform().position({5, 1, 2});
  t.SetParent(&slot.transform());
  float lowPoint = 10;
  // Two hops share 0.4 s, so the tenth frame falls exactly between them.
  tweens.JumpLocalTo(t, {0, 0, 0}, 2, 2, 0.4f).WithEase(Ease::Linear);
  for (int i = 0; i < 10; ++i) {
    host.RunFrames(1);
    if (i == 9) lowPoint = t.localPosition().y;  // between the hops: back on the line
  }
  EXPECT_LT(lowPoint, 0.5f);
  host.RunFrames(10);
  EXPECT_EQ(t.localPosition(), Vec3(0));
}

TEST_F(TweenEngineTest, ShakeStaysWithinItsStrengthAndEndsExactlyAtItsStartPose) {
  t.localPosition({0, 8, -10});
  tweens.ShakeLocalPosition(t, 0.3f, Vec3(0.2f), 40, 90);
  float farthest = 0;
  // Stops one frame short of 0.3 s, while the shake is still running; the fifteenth frame must
  // restore the pose exactly.
  for (int i = 0; i < 14; ++i) {
    host.RunFrames(1);
    farthest = std::max(farthest, glm::length(t.localPosition() - Vec3(0, 8, -10)));
  }
  EXPECT_GT(farthest, 0.02f);
  // The bound applies to the length of the whole offset, not to each axis separately.
  EXPECT_LE(farthest, 0.2f + 1e-5f);
  host.RunFrames(1);
  EXPECT_EQ(t.localPosition(), Vec3(0, 8, -10));

  const Quat pose = EulerToQuat({0, 45, 0});
  t.localRotation(pose);
  tweens.ShakeLocalRotation(t, 0.5f, Vec3(5), 40, 90);
  host.RunFrames(10);
  EXPECT_LT(QuatCloseness(t.localRotation(), pose), 0.999999f);
  host.RunFrames(15);
  EXPECT_EQ(t.localRotation(), pose);
}

TEST_F(TweenEngineTest, ASecondShakeFinishesTheFirstAndStillEndsOnTheOriginalPose) {
  // The camera shake: finish the camera's running tweens without steps, then shake again.
  t.localPosition({0, 6, -8});
  tweens.MoveLocal(t, {0, 5, -9}, 0.35f);  // a framing change under way
  host.RunFrames(3);
  auto shake = [&] {
    // Returns the camera to its resting pose first. Otherwise the new shake would read a displaced
    // position as its start and leave the camera there.
    tweens.FinishTweensOf(t, Callbacks::Skip);
    tweens.ShakeLocalPosition(t, 0.3f, Vec3(0.2f), 40, 90);
  };
  shake();
  EXPECT_EQ(t.localPosition(), Vec3(0, 5, -9));  // the framing change snapped to its end
  host.RunFrames(4);
  shake();
  host.RunFrames(15);
  EXPECT_EQ(t.localPosition(), Vec3(0, 5, -9));
}

TEST_F(TweenEngineTest, ColourTweenOnAMissingMaterialIsOneContentError) {
  LogCapture log;
  auto& renderer = box.Add<Renderer>();
  // The renderer was given no materials, so index 3 does not exist. The handle that comes back is
  // inactive but must still accept the chained calls below without a further error.
  const Tween none = tweens.ColorTo(renderer, 3, Color{0, 1, 0, 1}, 0.2f);
  EXPECT_FALSE(none.active());
  none.WithEase(Ease::InBack).OnDone([] {}).Finish();
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(log.Count("'Box'"), 1);
  EXPECT_EQ(log.Count("material 3"), 1);
}

TEST_F(TweenEngineTest, TimeScaleZeroFreezesEveryTweenAndOneResumesThem) {
  GameObject& carrier = NewObject("TimeManager");
  bool fired = false;
  Delay(carrier.transform(), 0.5f, [&] { fired = true; });
  tweens.MoveZ(t, 10, 1);
  host.RunFrames(10);
  const float z = t.position().z;
  engine.time().timeScale = 0;
  host.RunFrames(200);
  EXPECT_FALSE(fired);
  EXPECT_EQ(t.position().z, z);
  engine.time().timeScale = 1;
  // 10 frames before the freeze and 14 after make 0.48 s; the next one reaches the 0.5 s delay.
  host.RunFrames(14);
  EXPECT_FALSE(fired);
  host.RunFrames(1);
  EXPECT_TRUE(fired);
}

TEST_F(TweenEngineTest, SceneLoadEndsTweensOfDestroyedObjectsButKeepsSurvivors) {
  engine.RegisterScene(0, [](Engine&) { NewObject("Fresh"); });
  GameObject& keeper = NewObject("Keeper");
  keeper.SurviveReloads();
  int done = 0;
  tweens.MoveX(t, 5, 0.2f).OnDone([&] { ++done; });
  tweens.MoveX(keeper.transform(), 5, 0.2f).OnDone([&] { done += 10; });
  // A sequence has no target object to be destroyed with, yet it must end with the scene as well.
  tweens.Sequence().ThenWait(0.1f).ThenCall([&] { done += 100; });
  engine.LoadScene(0);
  EXPECT_EQ(tweens.activeCount(), 1);
  host.RunFrames(20);
  // Only the keeper's step ran; the box's 1 and the sequence's 100 are missing.
  EXPECT_EQ(done, 10);
  EXPECT_EQ(keeper.transform().position().x, 5.0f);
}

}  // namespace
}  // namespace sr
