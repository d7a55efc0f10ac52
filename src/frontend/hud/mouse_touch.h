// Turns the left mouse button and the pointer into touch 0, read the way a finger on a phone reads:
// Began on the frame of the press, then Moved or Stationary, then Ended on the frame of the
// release.
#pragma once

#include <vector>

#include "platform/core/input.h"

namespace sr {

class MouseTouch {
 public:
  // Mouse events between two frames, in screen pixels (y up).
  void Press(Vec2 position);
  void Release(Vec2 position);
  void Move(Vec2 position);
  // The window lost the mouse (focus gone): the touch ends on the next frame.
  void Cancel();

  // Once per frame, before the frame runs: replaces `touches` with this frame's touch, if any. A
  // press and release between the same two frames still gives one Began frame and then one Ended.
  void WriteTo(std::vector<Touch>& touches);

  [[nodiscard]] bool down() const { return down_; }
  // Nothing to report: no press waiting and no touch the game has seen begin and not end.
  [[nodiscard]] bool idle() const { return !active_ && !pressed_; }

 private:
  Vec2 position_{0, 0};
  Vec2 pressPosition_{0, 0};
  Vec2 reported_{0, 0};  // position the game last saw
  bool down_ = false;
  bool pressed_ = false;  // a press since the last frame
  bool active_ = false;   // the game has seen Began and not yet Ended
};

}  // namespace sr
