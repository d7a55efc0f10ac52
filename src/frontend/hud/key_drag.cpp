/*
 * Turns the steering keys' state into at most one touch per call; active_ carries the drag between
 * calls, so landing and lifting each take a call of their own, without movement.
 */
#include "frontend/hud/key_drag.h"

namespace sr {

void KeyDrag::WriteTo(std::vector<Touch>& touches, int direction, bool held, Vec2 origin) {
  if (!active_) {
    if (!held) return;
    active_ = true;
    position_ = origin;
    touches.push_back({0, position_, {0, 0}, TouchPhase::Began});
    return;
  }
  if (!held) {
    active_ = false;
    touches.push_back({0, position_, {0, 0}, TouchPhase::Ended});
    return;
  }
  const Vec2 delta{static_cast<float>(direction) * kPixelsPerFrame, 0};
  position_ += delta;
  touches.push_back(
      {0, position_, delta, direction != 0 ? TouchPhase::Moved : TouchPhase::Stationary});
}

}  // namespace sr
