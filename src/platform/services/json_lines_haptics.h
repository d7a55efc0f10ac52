// Haptics for hosts without a vibration motor: each call that reaches the device becomes one line
// of haptics.jsonl in the profile folder, e.g. {"seq":3,"call":"constant","amplitude":0.5,...}.
#pragma once

#include <filesystem>
#include <string_view>

#include "platform/services/haptics_service.h"
#include "platform/services/json_lines_log.h"

namespace sr {

class JsonLinesHaptics final : public HapticsService {
 public:
  static constexpr std::string_view kFileName = "haptics.jsonl";

  explicit JsonLinesHaptics(const std::filesystem::path& folder,
                            std::uintmax_t maxBytes = JsonLinesLog::kMaxBytes)
      : log_(folder, kFileName, maxBytes) {}

  [[nodiscard]] const JsonLinesLog& log() const { return log_; }

 protected:
  // Lines: "preset" {preset}, "constant" {amplitude, frequency, duration}, "stop", "enabled" {on}.
  void DoPlay(HapticPreset preset) override;
  void DoPlayConstant(float amplitude, float frequency, float duration) override;
  void DoStop() override;
  void DoSetEnabled(bool on) override;

 private:
  JsonLinesLog log_;
};

}  // namespace sr
