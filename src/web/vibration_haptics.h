// Haptics through the browser's Vibration API, where the browser has it (most Android browsers);
// elsewhere every call does nothing. The API has no amplitude: a pattern is a list of on/off
// times. Each call to the browser costs far more than a frame of the game, and a new pattern
// cuts the running one short anyway, so the requests of a frame are gathered and the host sends
// the longest of them once, after the frame, unless a longer buzz still runs.
#pragma once

#include <array>

#include "platform/services/haptics_service.h"

namespace sr {

class VibrationHaptics final : public HapticsService {
 public:
  // Once after each frame, with the page's clock in milliseconds.
  void Flush(double nowMs);

 protected:
  void DoPlay(HapticPreset preset) override;
  void DoPlayConstant(float amplitude, float frequency, float duration) override;
  void DoStop() override;

 private:
  using Pattern = std::array<int, 5>;  // ms on, off, on, off, on
  void Want(const Pattern& pattern);

  Pattern pending_{};
  bool wanted_ = false, stop_ = false;
  double busyUntil_ = 0;  // ms: when the last buzz sent ends
};

}  // namespace sr
