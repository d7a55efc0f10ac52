#include "web/vibration_haptics.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

namespace sr {

namespace {

// Longest single buzz: a bad duration must not leave the phone buzzing.
constexpr float kLongestSeconds = 5;

// clang-format off
// Milliseconds on, off, on, ... (a single 0 stops).
EM_JS(void, Vibrate, (int on1, int off1, int on2, int off2, int on3), {
  if (typeof navigator === "undefined" || !navigator.vibrate) return;
  const pattern = [on1, off1, on2, off2, on3];
  while (pattern.length > 1 && pattern[pattern.length - 1] === 0) pattern.length -= 2;
  try { navigator.vibrate(pattern); } catch (e) {}
});
// clang-format on

}  // namespace

void VibrationHaptics::DoPlay(HapticPreset preset) {
  switch (preset) {
    case HapticPreset::Selection:
      Vibrate(10, 0, 0, 0, 0);
      break;
    case HapticPreset::Success:
      Vibrate(20, 60, 40, 0, 0);
      break;
    case HapticPreset::Failure:
      Vibrate(40, 40, 40, 40, 60);
      break;
    case HapticPreset::MediumImpact:
      Vibrate(25, 0, 0, 0, 0);
      break;
  }
}

void VibrationHaptics::DoPlayConstant(float amplitude, float /*frequency*/, float duration) {
  if (!(amplitude > 0) || !(duration > 0)) return;
  const int ms = static_cast<int>(std::lround(std::min(duration, kLongestSeconds) * 1000));
  if (ms > 0) Vibrate(ms, 0, 0, 0, 0);
}

void VibrationHaptics::DoStop() {
  Vibrate(0, 0, 0, 0, 0);
}

}  // namespace sr
