// How the game's phone screen sits in a window: the game sees a screen 1080 pixels wide with y up
// (as a phone reports touches), shown in a phone-shaped safe area centred in the window with y
// down. A window wider than a phone shows the safe area with bands beside it; a narrower (taller)
// one is all safe area. The 3D view and the HUD both live inside the safe area, which also keeps
// clear of the window's insets (a phone's notch and home bar, as a browser reports them).
#pragma once

#include "platform/core/math.h"

namespace sr {

class ScreenFit {
 public:
  static constexpr float kScreenWidth = 1080;
  // The widest the safe area gets, as width over height: a phone held upright.
  static constexpr float kWidestAspect = 9.0f / 16.0f;

  // Window points the screen's hardware covers on each side.
  struct Insets {
    float top = 0, right = 0, bottom = 0, left = 0;
  };

  // `window` in window points.
  explicit ScreenFit(Vec2 window);
  ScreenFit(Vec2 window, Insets insets);
  // A safe area given outright: `size` points at `origin` of `window` (a tool's view of the
  // world that is not phone-shaped).
  [[nodiscard]] static ScreenFit Area(Vec2 window, Vec2 origin, Vec2 size);

  [[nodiscard]] Vec2 window() const { return window_; }
  // The safe area in window points: top-left corner and size.
  [[nodiscard]] Vec2 safeOrigin() const { return safeOrigin_; }
  [[nodiscard]] Vec2 safeSize() const { return safeSize_; }
  // The game's screen in pixels (what Engine::screen holds): the safe area at 1080 wide.
  [[nodiscard]] Vec2 screen() const { return screen_; }
  // Window points per screen pixel.
  [[nodiscard]] float scale() const { return scale_; }

  // Window points to screen pixels and back; points outside the safe area map outside the screen.
  [[nodiscard]] Vec2 ToScreen(Vec2 windowPoint) const;
  [[nodiscard]] Vec2 ToWindow(Vec2 screenPoint) const;

 private:
  Vec2 window_;
  Vec2 safeOrigin_;
  Vec2 safeSize_;
  Vec2 screen_;
  float scale_;
};

}  // namespace sr
