// The window's sound: plays the game's sound requests from the sound bank through the mixer, and
// follows the SOUND toggle by way of the main camera's audio listener: with the listener off (or
// no camera) everything is muted at once, from the first frame on. The music starts the first time
// sound is on. No audio library here: an output (SdlAudioOutput, or a test's recorder) pulls the
// mixer.
#pragma once

#include <array>

#include "frontend/mixer.h"
#include "frontend/sound_bank.h"
#include "platform/services/sound_service.h"

namespace sr {

class GameAudio final : public SoundService {
 public:
  static constexpr float kMusicGain = 0.35f;

  GameAudio(Mixer& mixer, const SoundBank& bank) : mixer_(mixer), bank_(bank) {}

  // Drops the request while muted or without an output, and repeats of one effect closer together
  // than its spacing (a volley of shots is one sound, not a buzz).
  void Play(SoundEffect effect) override;
  // After each game frame: `seconds` of real time have passed. While the bank prepares its sounds
  // on a worker, the music starts once the loop is made.
  void Update(float seconds);
  // Whether anything plays the mix: without an output no sound is made at all.
  void output(bool present) { output_ = present; }

  [[nodiscard]] bool heard() const { return heard_; }

 private:
  Mixer& mixer_;
  const SoundBank& bank_;
  bool heard_ = false;
  bool output_ = true;
  bool musicStarted_ = false;
  double now_ = 0;
  std::array<double, kSoundEffectCount> last_{};
};

}  // namespace sr
