// How the game's phone screen sits in the desktop window: the game sees a screen 1080 pixels wide
// with y up (as a phone reports touches), the window shows it scaled to its own size with y down.
#pragma once

#include "platform/core/math.h"

namespace sr {

class ScreenFit {
 public:
  static constexpr float kScreenWidth = 1080;

  // `window` in window points; the screen keeps the window's aspect.
  explicit ScreenFit(Vec2 window);

  [[nodiscard]] Vec2 window() const { return window_; }
  // The game's screen in pixels (what Engine::screen holds).
  [[nodiscard]] Vec2 screen() const { return screen_; }
  // Window points per screen pixel.
  [[nodiscard]] float scale() const { return scale_; }

  [[nodiscard]] Vec2 ToScreen(Vec2 windowPoint) const;
  [[nodiscard]] Vec2 ToWindow(Vec2 screenPoint) const;

 private:
  Vec2 window_;
  Vec2 screen_;
  float scale_;
};

}  // namespace sr
