/*
 * Runs tween sequences in fixed 0.02 s frames and compares the callbacks' journal and the box's
 * final transform with a timeline worked out by hand. A duration thus becomes a frame count: 0.1 s
 * is 5 frames. Callbacks made by Note write to the shared journal, which shows both order and
 * timing. Sequences are put together before the first frame runs, because a step added after the
 * start is refused.
 */
#include "platform/tween/tween_sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/headless_host.h"
#include "platform/core/log.h"
#include "platform/tween/tween_engine.h"

namespace sr {
namespace {

class TweenSequenceTest : public ::testing::Test {
 protected:
  // Stays first: members are built in declaration order, and the ones below need an engine that
  // already exists.
  Engine engine;
  HeadlessHost host{engine, 0.02f};
  TweenEngine& tweens = Tweens();
  GameObject& box = NewObject("Box");
  Transform& t = box.transform();
  std::vector<std::string> journal;
  // The text is copied into the callback, but the frame number is read when the callback runs, so
  // "x@10" means the step ended in frame 10.
  auto Note(std::string what) {
    return
        [this, what] { journal.push_back(what + "@" + std::to_string(engine.time().frameCount)); };
  }
};

TEST_F(TweenSequenceTest, StepsFollowTheTimelineAndReadTheirStartsWhenTheyBegin) {
  const TweenSequence seq = tweens.Sequence();
  // The scale starts with the first move and ends at 5, the move at 10, the wait at 15; the offset
  // move takes 10 more frames and ends at 25 together with the sequence.
  seq.Then(tweens.MoveLocalX(t, 2, 0.2f).OnDone(Note("x")))
      .With(tweens.ScaleTo(t, 2.0f, 0.1f).OnDone(Note("scale")))
      .ThenWait(0.1f)
      .ThenCall(Note("call"))
      .Then(tweens.MoveLocalX(t, 1, 0.2f).ByOffset().OnDone(Note("x+1")));
  seq.tween().OnDone(Note("sequence"));

  host.RunFrames(10);
  EXPECT_EQ(journal, (std::vector<std::string>{"scale@5", "x@10"}));
  host.RunFrames(15);
  EXPECT_EQ(t.localPosition().x, 3.0f);  // the second move started from 2
  EXPECT_EQ(journal,
            (std::vector<std::string>{"scale@5", "x@10", "call@15", "x+1@25", "sequence@25"}));
  EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenSequenceTest, FinishRunsStepsInTimelineOrderAndStopRunsNone) {
  const TweenSequence seq = tweens.Sequence();
  seq.Then(tweens.MoveLocalY(t, 4, 0.3f).OnDone(Note("y")))
      .ThenCall(Note("call"))
      .Then(tweens.MoveLocalY(t, -1, 0.3f).ByOffset().OnDone(Note("down")));
  seq.tween().WithId("intro").OnDone(Note("sequence"));
  host.RunFrames(3);
  // Finishing in frame 3 plays the remaining steps at once: y goes to 4, then the offset of -1
  // starts there and gives 3.
  EXPECT_EQ(tweens.FinishTweens("intro"), 1);
  EXPECT_EQ(t.localPosition().y, 3.0f);
  EXPECT_EQ(journal, (std::vector<std::string>{"y@3", "call@3", "down@3", "sequence@3"}));

  journal.clear();
  const TweenSequence other = tweens.Sequence();
  other.Then(tweens.MoveLocalY(t, 9, 0.3f).OnDone(Note("y"))).ThenCall(Note("call"));
  other.tween().Finish(Callbacks::Skip);
  EXPECT_EQ(t.localPosition().y, 9.0f);
  const TweenSequence stopped = tweens.Sequence();
  stopped.Then(tweens.MoveLocalY(t, 0, 0.3f).OnDone(Note("y"))).ThenCall(Note("call"));
  host.RunFrames(5);
  stopped.tween().Stop();
  host.RunFrames(30);
  EXPECT_TRUE(journal.empty());
  // Stopped after 5 of its 15 frames, the move leaves y on its way from 9 instead of jumping to 0.
  EXPECT_GT(t.localPosition().y, 0.0f);
  EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenSequenceTest, AStepMayStopItsOwnSequence) {
  TweenSequence seq = tweens.Sequence();
  seq.ThenWait(0.1f)
      .ThenCall([&] {
        Note("stop")();
        // The joined move has no length and starts with this call, yet neither it nor the
        // sequence's own callback may run after the stop.
        seq.tween().Stop();
      })
      .With(tweens.MoveLocalX(t, 1, 0).OnDone(Note("joined")));
  seq.tween().OnDone(Note("sequence"));
  host.RunFrames(20);
  EXPECT_EQ(journal, (std::vector<std::string>{"stop@5"}));
  EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenSequenceTest, StepsAddedLateOrTwiceAreRefused) {
  LogCapture log;
  const Tween step = tweens.MoveLocalX(t, 1, 0.1f);
  const TweenSequence seq = tweens.Sequence();
  seq.Then(step).Then(step);  // the second time it already belongs to the sequence
  host.RunFrames(1);
  seq.ThenCall(Note("late"));  // the sequence has started
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  host.RunFrames(10);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(t.localPosition().x, 1.0f);
}

TEST_F(TweenSequenceTest, SequenceWithAnOwnerDiesWithIt) {
  GameObject& owner = NewObject("Owner");
  const TweenSequence seq = tweens.Sequence(&owner);
  seq.ThenWait(0.2f).ThenCall(Note("call"));
  host.RunFrames(2);
  Destroy(owner);
  host.RunFrames(20);
  EXPECT_FALSE(seq.active());
  EXPECT_TRUE(journal.empty());
}

}  // namespace
}  // namespace sr
