/*
 * Plays press, move, release and cancel events into a MouseTouch and checks the touch list it
 * hands out. Each WriteTo stands for one frame, and the same vector is passed again and again, so
 * a call must replace what the last one left there. ExpectTouch compares that frame's single touch
 * with a Seen.
 */
#include <gtest/gtest.h>

#include <vector>

#include "frontend/hud/mouse_touch.h"

namespace sr {
namespace {

struct Seen {
  TouchPhase phase;
  Vec2 position;
  Vec2 delta;
};

void ExpectTouch(const std::vector<Touch>& touches, const Seen& seen) {
  ASSERT_EQ(touches.size(), 1u);
  EXPECT_EQ(touches[0].fingerId, 0);
  EXPECT_EQ(touches[0].phase, seen.phase);
  EXPECT_EQ(touches[0].position, seen.position);
  EXPECT_EQ(touches[0].deltaPosition, seen.delta);
}

TEST(MouseTouch, ADragReadsAsBeganMovedStationaryEndedWithPerFrameDeltas) {
  MouseTouch mouse;
  std::vector<Touch> touches;
  mouse.Press({100, 200});
  mouse.Move({104, 200});  // motion before the first frame shows on the next one
  mouse.WriteTo(touches);
  ExpectTouch(touches, {TouchPhase::Began, {100, 200}, {0, 0}});
  // Both moves fold into one delta from the last reported position: 130 - 100 = 30 and 190 - 200 =
  // -10. The early move to 104 was not reported, so it counts here too.
  mouse.Move({120, 195});
  mouse.Move({130, 190});
  mouse.WriteTo(touches);
  ExpectTouch(touches, {TouchPhase::Moved, {130, 190}, {30, -10}});
  mouse.WriteTo(touches);
  ExpectTouch(touches, {TouchPhase::Stationary, {130, 190}, {0, 0}});
  mouse.Release({135, 190});
  mouse.WriteTo(touches);
  ExpectTouch(touches, {TouchPhase::Ended, {135, 190}, {5, 0}});
  mouse.WriteTo(touches);
  EXPECT_TRUE(touches.empty());
}

TEST(MouseTouch, AClickBetweenTwoFramesStillGivesOneBeganAndOneEndedFrame) {
  MouseTouch mouse;
  std::vector<Touch> touches;
  mouse.Press({50, 60});
  // The release comes before any frame has read the press, so Ended has to wait for the second
  // WriteTo.
  mouse.Release({50, 60});
  mouse.WriteTo(touches);
  ExpectTouch(touches, {TouchPhase::Began, {50, 60}, {0, 0}});
  mouse.WriteTo(touches);
  ExpectTouch(touches, {TouchPhase::Ended, {50, 60}, {0, 0}});
  mouse.WriteTo(touches);
  EXPECT_TRUE(touches.empty());
}

TEST(MouseTouch, LosingTheMouseEndsTheTouchOnTheNextFrame) {
  MouseTouch mouse;
  std::vector<Touch> touches;
  mouse.Press({10, 10});
  mouse.WriteTo(touches);
  mouse.Cancel();
  EXPECT_FALSE(mouse.down());
  mouse.WriteTo(touches);
  ExpectTouch(touches, {TouchPhase::Ended, {10, 10}, {0, 0}});
}

}  // namespace
}  // namespace sr
