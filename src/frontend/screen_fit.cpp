#include "frontend/screen_fit.h"

#include <algorithm>
#include <cmath>

namespace sr {

ScreenFit::ScreenFit(Vec2 window)
    : window_(std::max(window.x, 1.0f), std::max(window.y, 1.0f)),
      screen_(kScreenWidth, std::round(kScreenWidth * window_.y / window_.x)),
      scale_(window_.x / kScreenWidth) {}

Vec2 ScreenFit::ToScreen(Vec2 p) const {
  return {p.x / scale_, (window_.y - p.y) / scale_};
}

Vec2 ScreenFit::ToWindow(Vec2 p) const {
  return {p.x * scale_, window_.y - p.y * scale_};
}

}  // namespace sr
