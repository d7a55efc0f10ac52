// The page's fingers and mouse as the game's input. The first finger down is touch 0 and the
// pointer, as on a phone; further fingers are ignored until it lifts. The mouse, on a desktop
// browser, acts as that finger. A press and release on the same HUD button clicks it: a tap.
#pragma once

#include <optional>

#include "frontend/hud_layout.h"
#include "frontend/mouse_touch.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"

namespace sr {

class TouchInput {
 public:
  // The mouse's finger id.
  static constexpr int kMouse = -1;

  // Events between two frames, in the game's screen pixels (y up). `hud` is the HUD as last drawn.
  void Down(int finger, Vec2 point, const HudLayout& hud, Input& input);
  void Move(int finger, Vec2 point);
  void Up(int finger, Vec2 point, const HudLayout& hud, Input& input);
  // The page lost the fingers (hidden, touch cancelled): the touch ends on the next frame.
  void Cancel(Input& input);

  // Once before each frame: writes touch 0 and the pointer, and queues the click of a tapped
  // button, which the frame runs at its start.
  void BeforeFrame(Input& input);

 private:
  MouseTouch touch_;
  std::optional<int> finger_;
  Vec2 point_{0, 0};
  Ref<Button> pressed_;  // the button under the press
  Ref<Button> click_;    // to click in the next frame
};

}  // namespace sr
