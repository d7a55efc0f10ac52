/*
 * Reads the pointer as a fraction of the screen, clamps angles across the 0/360 seam and shortens
 * money amounts to a suffixed text.
 */
#include "framework/game_manager.h"

#include <cmath>

#include "platform/text/number_format.h"

namespace sr {

Vec2 GameManagerHelpers::GetMousePosition() {
  Engine& e = Engine::Current();
  const Vec2 p = e.input().pointerPosition;
  return {p.x / static_cast<float>(e.screen.width), p.y / static_cast<float>(e.screen.height)};
}

namespace {
float Wrap(float x) {
  // Floor rounds down, so negatives wrap upward: -90 gives -90 + 360 = 270, and 360 gives 0.
  const float w = x - std::floor(x / 360.0f) * 360.0f;
  return w < 0 ? 0 : (w > 360 ? 360 : w);
}

float Folded(float a) {
  return a > 180 ? a - 180 : a;
}

// Exactly one of the two past 180 flips the comparison of the folded angles.
bool Greater(float a, float b) {
  const bool mixed = (a > 180) != (b > 180);
  return mixed ? Folded(a) < Folded(b) : Folded(a) > Folded(b);
}
bool Less(float a, float b) {
  const bool mixed = (a > 180) != (b > 180);
  return mixed ? Folded(a) > Folded(b) : Folded(a) < Folded(b);
}
}  // namespace

// With limits -30 and 30, lo is 330 and hi is 30: 350 stays 350, while 300 folds to 120, below
// 150, and becomes 330.
float GameManagerHelpers::ClampAngle(float angle, float min, float max) {
  const float a = Wrap(angle), lo = Wrap(min), hi = Wrap(max);
  const float r = Greater(a, lo) ? a : lo;
  return Less(r, hi) ? r : hi;
}

std::string GameManagerHelpers::ReturnMoneyText(float Money, const std::string& format) {
  struct Scale {
    float above, divisor;
    const char* suffix;
  };
  // Largest first, since the first match wins. The comparison is strict: exactly 1e9 fails the B
  // row and gives "$1000.0M".
  static constexpr Scale kScales[] = {
      {1e12f, 1e12f, "T"}, {1e9f, 1e9f, "B"}, {999999.0f, 1000000.0f, "M"}, {999.0f, 1000.0f, "K"}};
  for (const Scale& s : kScales)
    if (Money > s.above) {
      const float scaled = Money / s.divisor;
      auto text = FormatStandard(scaled, format);
      if (!text) {
        LogError("ReturnMoneyText: unknown number format \"" + format + "\"; using F1");
        text = FormatFixed(scaled, 1);
      }
      return "$" + *text + s.suffix;
    }
  // Negative amounts match no row and also end here, without a suffix.
  return "$" + std::to_string(SaturatingToInt(Money));
}

}  // namespace sr
