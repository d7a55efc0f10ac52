#include "web/render_scale.h"

#include <algorithm>

namespace sr {

namespace {
constexpr double kStall = 0.25;
}  // namespace

void RenderScale::Enable(bool on) {
  enabled_ = on;
  sum_ = 0;
  frames_ = 0;
  calm_ = 0;
}

bool RenderScale::AddFrame(double seconds) {
  if (!enabled_ || !(seconds > 0) || seconds > kStall) return false;
  sum_ += seconds;
  if (++frames_ < kWindow) return false;
  const double mean = sum_ / frames_;
  sum_ = 0;
  frames_ = 0;
  if (mean > kLongFrame) {
    calm_ = 0;
    // Long frames right after a step up: that step was one too many.
    if (raised_) wait_ = std::min(wait_ * 2, kLongestWait);
    raised_ = false;
    if (scale_ <= kLeast) return false;
    scale_ = std::max(kLeast, scale_ * kStep);
    return true;
  }
  raised_ = false;
  if (mean > kShortFrame) {
    calm_ = 0;
    return false;
  }
  calm_ += mean * kWindow;
  if (scale_ >= 1 || calm_ < wait_) return false;
  calm_ = 0;
  raised_ = true;
  scale_ = std::min(1.0, scale_ / kStep);
  return true;
}

double RenderScale::PixelRatio(double deviceRatio) const {
  if (!enabled_) return deviceRatio;
  // Never fewer device pixels than CSS pixels: below that the HUD's text blurs.
  return std::max(std::min(deviceRatio, kMostPerCssPixel) * scale_, std::min(deviceRatio, 1.0));
}

}  // namespace sr
