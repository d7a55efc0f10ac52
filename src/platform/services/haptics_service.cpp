/*
 * Puts the enabled flag between game code and the device: the public calls check it, then hand
 * over to the Do hooks a device overrides. The flag lives in each service, so installing another
 * brings that one's own setting.
 */
#include "platform/services/haptics_service.h"

#include "platform/services/current_service.h"

namespace sr {

namespace {

class SilentHaptics final : public HapticsService {
 protected:
  void DoPlay(HapticPreset) override {}
  void DoPlayConstant(float, float, float) override {}
  void DoStop() override {}
};

using Current = CurrentService<HapticsService, SilentHaptics>;

}  // namespace

std::string_view HapticPresetName(HapticPreset preset) {
  switch (preset) {
    case HapticPreset::Selection:
      return "selection";
    case HapticPreset::Success:
      return "success";
    case HapticPreset::Failure:
      return "failure";
    case HapticPreset::MediumImpact:
      return "medium_impact";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "unknown";
}

void HapticsService::Play(HapticPreset preset) {
  if (enabled_) DoPlay(preset);
}

void HapticsService::PlayConstant(float amplitude, float frequency, float duration) {
  if (enabled_) DoPlayConstant(amplitude, frequency, duration);
}

void HapticsService::Stop() {
  DoStop();
}

void HapticsService::enabled(bool on) {
  // Written before the hook runs, so a device asking enabled() inside DoSetEnabled sees the new
  // value.
  enabled_ = on;
  DoSetEnabled(on);
}

HapticsService& Haptics() {
  return Current::Get();
}

HapticsService* SetCurrentHaptics(HapticsService* service) {
  return Current::Install(service);
}

}  // namespace sr
