/*
 * Gathers page events between frames and hands the result over in BeforeFrame. Down claims
 * finger_, and other fingers are ignored until Up or Cancel frees it.
 */
#include "web/touch_input.h"

#include "platform/services/sound_service.h"

namespace sr {

void TouchInput::Down(int finger, Vec2 point, const HudLayout& hud, Input& input) {
  if (finger_) return;
  finger_ = finger;
  point_ = point;
  touch_.Press(point);
  input.SetPointer(true);
  pressed_ = hud.ButtonAt(point);
}

void TouchInput::Move(int finger, Vec2 point) {
  if (finger_ != finger) return;
  point_ = point;
  touch_.Move(point);
}

void TouchInput::Up(int finger, Vec2 point, const HudLayout& hud, Input& input) {
  if (finger_ != finger) return;
  finger_.reset();
  point_ = point;
  touch_.Release(point);
  input.SetPointer(false);
  // Sliding off the button before lifting gives no click.
  if (pressed_ && hud.ButtonAt(point) == pressed_.get()) click_ = pressed_;
  pressed_ = nullptr;
}

void TouchInput::Cancel(Input& input) {
  if (!finger_) return;
  finger_.reset();
  touch_.Cancel();
  input.SetPointer(false);
  pressed_ = nullptr;
}

void TouchInput::BeforeFrame(Input& input) {
  touch_.WriteTo(input.touches);
  input.pointerPosition = point_;
  if (Button* button = click_.get()) {
    // Emptied before the click is queued, so one tap clicks once.
    click_ = nullptr;
    Sounds().Play(SoundEffect::Click);
    input.Click(*button);
  }
}

}  // namespace sr
