/*
 * Fits the safe area into the window once, then converts points by its scale and a y flip.
 */
#include "frontend/screen_fit.h"

#include <algorithm>
#include <cmath>

namespace sr {

// Members initialise in declaration order, each from earlier ones. A 1600 x 900 window gives a 506
// wide area at x 547 and a 1080 x 1921 screen.
ScreenFit::ScreenFit(Vec2 window)
    : window_(std::max(window.x, 1.0f), std::max(window.y, 1.0f)),
      safeSize_(std::min(window_.x, std::round(window_.y * kWidestAspect)), window_.y),
      screen_(kScreenWidth, std::round(kScreenWidth * safeSize_.y / std::max(safeSize_.x, 1.0f))),
      scale_(std::max(safeSize_.x, 1.0f) / kScreenWidth) {
  safeSize_.x = std::max(safeSize_.x, 1.0f);
  safeOrigin_ = {std::floor((window_.x - safeSize_.x) / 2), 0};
}

Vec2 ScreenFit::ToScreen(Vec2 p) const {
  return {(p.x - safeOrigin_.x) / scale_, (safeOrigin_.y + safeSize_.y - p.y) / scale_};
}

Vec2 ScreenFit::ToWindow(Vec2 p) const {
  return {safeOrigin_.x + p.x * scale_, safeOrigin_.y + safeSize_.y - p.y * scale_};
}

}  // namespace sr
