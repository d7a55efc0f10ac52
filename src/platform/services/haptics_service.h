// The haptics facility game code plays through: presets, constant patterns, stop and an enabled
// flag. Game code reaches the current one through Haptics(); devices, logs and recorders derive.
#pragma once

#include <cstdint>
#include <string_view>

namespace sr {

enum class HapticPreset : std::int32_t { Selection, Success, Failure, MediumImpact };

// "selection", "success", "failure" or "medium_impact".
[[nodiscard]] std::string_view HapticPresetName(HapticPreset preset);

class HapticsService {
 public:
  using Service = HapticsService;

  HapticsService() = default;
  virtual ~HapticsService() = default;
  HapticsService(const HapticsService&) = delete;
  HapticsService& operator=(const HapticsService&) = delete;

  // Does nothing while disabled.
  void Play(HapticPreset preset);
  // Vibrates for `duration` seconds at `amplitude` and `frequency` (both 0..1). Does nothing
  // while disabled.
  void PlayConstant(float amplitude, float frequency, float duration);
  // Stops whatever plays; works while disabled too.
  void Stop();

  // On at start.
  [[nodiscard]] bool enabled() const { return enabled_; }
  void enabled(bool on);

 protected:
  // What the device does; the base has already applied the enabled flag.
  virtual void DoPlay(HapticPreset preset) = 0;
  virtual void DoPlayConstant(float amplitude, float frequency, float duration) = 0;
  virtual void DoStop() = 0;
  // Every write of the flag, changed or not.
  virtual void DoSetEnabled(bool /*on*/) {}

 private:
  bool enabled_ = true;
};

// The service game code uses: the one last given to SetCurrentHaptics, else a silent one that
// only keeps the enabled flag. Game thread only.
[[nodiscard]] HapticsService& Haptics();

// Makes `service` current in the running engine (null: back to its silent one) and returns the
// one set before (null if none was). The caller keeps `service` alive while it is current.
HapticsService* SetCurrentHaptics(HapticsService* service);

}  // namespace sr
