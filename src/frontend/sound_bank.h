// The game's sounds, made by the synthesiser: one short clip per sound effect and a run of pitched
// copies of the coin and the tick when the host starts, and a music loop per world the first time
// it is asked for. Mono floats at the bank's sample rate. Game thread only.
#pragma once

#include <array>
#include <vector>

#include "platform/services/sound_service.h"

namespace sr {

class SoundBank {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kMusicLoops = 4;
  static constexpr int kNotes = SoundService::kMostSemitones + 1;

  // Renders every clip (a few tens of milliseconds).
  SoundBank();

  [[nodiscard]] const std::vector<float>& clip(SoundEffect effect) const;
  // The coin or the tick `semitones` up (clamped to 0..kNotes - 1); other effects play plain.
  [[nodiscard]] const std::vector<float>& note(SoundEffect effect, int semitones) const;
  // Loop `loop` (clamped to 0..kMusicLoops - 1), rendered on first use.
  [[nodiscard]] const std::vector<float>& music(int loop = 0) const;

 private:
  std::array<std::vector<float>, kSoundEffectCount> clips_;
  std::array<std::vector<float>, kNotes> coinNotes_, tickNotes_;
  mutable std::array<std::vector<float>, kMusicLoops> music_;
};

}  // namespace sr
