// Held steering keys read as a finger dragging sideways: touch 0 lands when a steering key goes
// down, moves a fixed distance each frame while one is held, and lifts when none is.
#pragma once

#include <vector>

#include "platform/core/input.h"

namespace sr {

class KeyDrag {
 public:
  // Screen pixels per frame: the runner crosses the track in about a second, as a brisk swipe
  // across a phone screen does.
  static constexpr float kPixelsPerFrame = 28;

  // Once per frame when no mouse touch is down: appends this frame's touch, if any, to `touches`.
  // `direction` is -1 (left), +1 (right) or 0 (both or neither key); `held` whether any steering
  // key is down; `origin` where the finger lands.
  void WriteTo(std::vector<Touch>& touches, int direction, bool held, Vec2 origin);
  // The drag stops without an Ended frame (the mouse took touch 0, or the game was paused).
  void Cancel() { active_ = false; }

  [[nodiscard]] bool active() const { return active_; }

 private:
  Vec2 position_{0, 0};
  bool active_ = false;
};

}  // namespace sr
