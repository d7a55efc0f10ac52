/*
 * Events only record state; WriteTo reads it once a frame and steps the touch from waiting press
 * to active to ended, adding at most one touch.
 */
#include "frontend/hud/mouse_touch.h"

namespace sr {

void MouseTouch::Press(Vec2 position) {
  position_ = position;
  // A second press before the frame, or during an active touch, keeps the first start point.
  if (!active_ && !pressed_) pressPosition_ = position;
  pressed_ = true;
  down_ = true;
}

void MouseTouch::Release(Vec2 position) {
  position_ = position;
  down_ = false;
}

void MouseTouch::Move(Vec2 position) {
  position_ = position;
}

void MouseTouch::Cancel() {
  down_ = false;
}

void MouseTouch::WriteTo(std::vector<Touch>& touches) {
  touches.clear();
  if (!active_) {
    if (!pressed_) return;
    // The finger lands where it was pressed; any motion before the frame shows as the next delta.
    touches.push_back({0, pressPosition_, {0, 0}, TouchPhase::Began});
    reported_ = pressPosition_;
    active_ = true;
    pressed_ = false;
    return;
  }
  const Vec2 delta = position_ - reported_;
  TouchPhase phase = TouchPhase::Stationary;
  // Ended wins over Moved, but the last delta is still reported.
  if (!down_) {
    phase = TouchPhase::Ended;
    active_ = false;
  } else if (delta.x != 0 || delta.y != 0) {
    phase = TouchPhase::Moved;
  }
  touches.push_back({0, position_, delta, phase});
  reported_ = position_;
  pressed_ = false;
}

}  // namespace sr
