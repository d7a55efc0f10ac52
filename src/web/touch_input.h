// The page's fingers as the game's input. The first finger down is touch 0 and the pointer, as on a
// phone; further fingers are ignored until it lifts. A press and release on the same HUD button
// clicks it: a tap. A finger that lands on the start control (a button filling the screen) and
// drags starts the run at once and steers on, as a player who holds and drags expects.
#pragma once

#include <optional>

#include "frontend/hud/hud_layout.h"
#include "frontend/hud/mouse_touch.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"

namespace sr {

class TouchInput {
 public:
  // Screen pixels a finger on the start control slides before the run starts.
  static constexpr float kDragToStart = 24;

  // Events between two frames, in the game's screen pixels (y up). `hud` is the HUD as last drawn.
  void Down(int finger, Vec2 point, const HudLayout& hud, Input& input);
  void Move(int finger, Vec2 point);
  void Up(int finger, Vec2 point, const HudLayout& hud, Input& input);
  // The page lost the fingers (hidden, touch cancelled): the touch ends on the next frame.
  void Cancel(Input& input);

  // Once before each frame: while a finger is down or has just lifted, writes touch 0 and the
  // pointer over whatever the frame's input holds (the keyboard's or the mouse's); queues the
  // click of a tapped button, which the frame runs at its start.
  void BeforeFrame(Input& input);

 private:
  MouseTouch touch_;
  std::optional<int> finger_;
  Vec2 point_{0, 0};
  Vec2 pressPoint_{0, 0};
  Ref<Button> pressed_;        // the button under the press
  bool pressedStart_ = false;  // that button is the start control
  Ref<Button> click_;          // to click in the next frame
};

}  // namespace sr
