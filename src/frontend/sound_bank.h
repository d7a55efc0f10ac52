// The game's sounds, made by the synthesiser when the host starts: one short clip per sound
// effect, and the music loop. Mono floats at the bank's sample rate.
#pragma once

#include <array>
#include <vector>

#include "platform/services/sound_service.h"

namespace sr {

class SoundBank {
 public:
  static constexpr int kSampleRate = 44100;

  // Renders every clip and the loop (a few tens of milliseconds).
  SoundBank();

  [[nodiscard]] const std::vector<float>& clip(SoundEffect effect) const;
  [[nodiscard]] const std::vector<float>& music() const { return music_; }

 private:
  std::array<std::vector<float>, kSoundEffectCount> clips_;
  std::vector<float> music_;
};

}  // namespace sr
