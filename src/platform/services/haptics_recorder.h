// Haptics for tests: keeps, in order, every call that reached the device (plays made while
// disabled never do), so a test can compare the list with what it expects.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "platform/services/haptics_service.h"

namespace sr {

struct HapticCall {
  enum class Kind : std::int32_t { Preset, Constant, Stop };

  Kind kind = Kind::Stop;
  HapticPreset preset = HapticPreset::Selection;     // Preset only
  float amplitude = 0, frequency = 0, duration = 0;  // Constant only

  [[nodiscard]] static HapticCall Of(HapticPreset p) { return {Kind::Preset, p}; }
  [[nodiscard]] static HapticCall Constant(float a, float f, float d) {
    return {Kind::Constant, HapticPreset::Selection, a, f, d};
  }
  [[nodiscard]] static HapticCall Stopped() { return {}; }

  friend bool operator==(const HapticCall&, const HapticCall&) = default;
};

// For test failure messages: "preset success", "constant 0.5 0.1 0.2", "stop".
std::ostream& operator<<(std::ostream& out, const HapticCall& call);

class HapticsRecorder final : public HapticsService {
 public:
  [[nodiscard]] const std::vector<HapticCall>& calls() const { return calls_; }
  void Clear() { calls_.clear(); }

 protected:
  void DoPlay(HapticPreset preset) override { calls_.push_back(HapticCall::Of(preset)); }
  void DoPlayConstant(float a, float f, float d) override {
    calls_.push_back(HapticCall::Constant(a, f, d));
  }
  void DoStop() override { calls_.push_back(HapticCall::Stopped()); }

 private:
  std::vector<HapticCall> calls_;
};

}  // namespace sr
