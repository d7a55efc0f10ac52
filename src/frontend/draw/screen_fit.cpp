/*
 * Fits the phone screen into a window and converts points between the two. The constructor takes
 * off the insets, narrows what is left to the widest aspect and centres it; Area skips those steps
 * and takes the rectangle as given. ToScreen and ToWindow undo each other, using the origin, size
 * and scale stored here.
 */
#include "frontend/draw/screen_fit.h"

#include <algorithm>
#include <cmath>

namespace sr {

namespace {

// The window less its insets; insets that leave nothing are ignored.
Vec2 Inner(Vec2 window, const ScreenFit::Insets& in) {
  const Vec2 inner{window.x - std::max(in.left, 0.0f) - std::max(in.right, 0.0f),
                   window.y - std::max(in.top, 0.0f) - std::max(in.bottom, 0.0f)};
  return inner.x >= 1 && inner.y >= 1 ? inner : window;
}

}  // namespace

ScreenFit::ScreenFit(Vec2 window) : ScreenFit(window, Insets{}) {}

ScreenFit::ScreenFit(Vec2 window, Insets insets)
    : window_(std::max(window.x, 1.0f), std::max(window.y, 1.0f)),
      safeSize_(Inner(window_, insets)),
      screen_(0, 0),
      scale_(1) {
  const Vec2 inner = safeSize_;
  const bool inset = inner != window_;
  // A 1920 x 1080 window gives a safe area 608 wide, at x 656, and a screen of 1080 x 1918.
  safeSize_.x = std::max(std::min(inner.x, std::round(inner.y * kWidestAspect)), 1.0f);
  screen_ = {kScreenWidth, std::round(kScreenWidth * safeSize_.y / safeSize_.x)};
  scale_ = safeSize_.x / kScreenWidth;
  // Insets that Inner ignored must not shift the origin either.
  const Vec2 corner =
      inset ? Vec2(std::max(insets.left, 0.0f), std::max(insets.top, 0.0f)) : Vec2(0);
  safeOrigin_ = {corner.x + std::floor((inner.x - safeSize_.x) / 2), corner.y};
}

ScreenFit ScreenFit::Area(Vec2 window, Vec2 origin, Vec2 size) {
  ScreenFit fit(window);
  fit.safeOrigin_ = origin;
  fit.safeSize_ = {std::max(size.x, 1.0f), std::max(size.y, 1.0f)};
  fit.scale_ = fit.safeSize_.x / kScreenWidth;
  fit.screen_ = {kScreenWidth, std::round(kScreenWidth * fit.safeSize_.y / fit.safeSize_.x)};
  return fit;
}

Vec2 ScreenFit::ToScreen(Vec2 p) const {
  // Flips y: screen 0 is the safe area's bottom edge.
  return {(p.x - safeOrigin_.x) / scale_, (safeOrigin_.y + safeSize_.y - p.y) / scale_};
}

Vec2 ScreenFit::ToWindow(Vec2 p) const {
  return {safeOrigin_.x + p.x * scale_, safeOrigin_.y + safeSize_.y - p.y * scale_};
}

}  // namespace sr
