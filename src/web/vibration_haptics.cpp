/*
 * Collects the buzzes asked for between two flushes and makes at most one call to the browser for
 * them. Presets and constant buzzes both become five-number patterns that go through Want, and
 * Flush sends the one left there. A request and a stop cancel each other, so the later of the two
 * counts.
 */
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

namespace {
int Length(const std::array<int, 5>& p) {
  return p[0] + p[1] + p[2] + p[3] + p[4];
}
}  // namespace

void VibrationHaptics::Want(const Pattern& pattern) {
  // A tie keeps the earlier pattern. Pauses count too: Success is 20 + 60 + 40 = 120 ms and loses
  // to Failure's 220.
  if (!wanted_ || Length(pattern) > Length(pending_)) pending_ = pattern;
  wanted_ = true;
  stop_ = false;
}

void VibrationHaptics::DoPlay(HapticPreset preset) {
  switch (preset) {
    case HapticPreset::Selection:
      Want({10, 0, 0, 0, 0});
      break;
    case HapticPreset::Success:
      Want({20, 60, 40, 0, 0});
      break;
    case HapticPreset::Failure:
      Want({40, 40, 40, 40, 60});
      break;
    case HapticPreset::MediumImpact:
      Want({25, 0, 0, 0, 0});
      break;
  }
}

void VibrationHaptics::DoPlayConstant(float amplitude, float /*frequency*/, float duration) {
  // Written as negations so that NaN is turned away as well.
  if (!(amplitude > 0) || !(duration > 0)) return;
  const int ms = static_cast<int>(std::lround(std::min(duration, kLongestSeconds) * 1000));
  if (ms > 0) Want({ms, 0, 0, 0, 0});
}

void VibrationHaptics::DoStop() {
  wanted_ = false;
  stop_ = true;
}

void VibrationHaptics::Flush(double nowMs) {
  if (stop_) {
    stop_ = false;
    // Otherwise the stopped buzz's end time would still hold back shorter ones.
    busyUntil_ = 0;
    Vibrate(0, 0, 0, 0, 0);
  }
  if (!wanted_) return;
  wanted_ = false;
  const double ends = nowMs + Length(pending_);
  // After 220 ms sent at 1000, busyUntil_ is 1220: a 120 ms pattern at 1050 would end at 1170 and
  // is dropped, but at 1150 it would end at 1270 and is sent.
  if (ends <= busyUntil_) return;  // a longer buzz still runs
  busyUntil_ = ends;
  Vibrate(pending_[0], pending_[1], pending_[2], pending_[3], pending_[4]);
}

}  // namespace sr
