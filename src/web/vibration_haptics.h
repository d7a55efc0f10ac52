// Haptics through the browser's Vibration API, where the browser has it (most Android browsers);
// elsewhere every call does nothing. The API has no amplitude: a pattern is a list of on/off
// times.
#pragma once

#include "platform/services/haptics_service.h"

namespace sr {

class VibrationHaptics final : public HapticsService {
 protected:
  void DoPlay(HapticPreset preset) override;
  void DoPlayConstant(float amplitude, float frequency, float duration) override;
  void DoStop() override;
};

}  // namespace sr
