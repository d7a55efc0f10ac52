// The window's sound: plays the game's sound requests from the sound bank through the mixer, and
// follows the SOUND toggle by way of the main camera's audio listener: with the listener off (or
// no camera) everything is muted at once, from the first frame on. The MUSIC toggle (the
// listener's music flag) silences only the music. The music starts the first time sound is on,
// with the loop of the level's world, and changes when the world does. No audio library here: an
// output (SdlAudioOutput, or a test's recorder) pulls the mixer.
#pragma once

#include <vector>

#include "frontend/audio/mixer.h"
#include "frontend/audio/sound_bank.h"
#include "platform/services/sound_service.h"

namespace sr {

class GameAudio final : public SoundService {
 public:
  // Under the effects: a shot peaks well over 10 dB above the music's loudness.
  static constexpr float kMusicGain = 0.22f;

  GameAudio(Mixer& mixer, const SoundBank& bank)
      : mixer_(mixer), bank_(bank), last_(bank.recipes().size(), 0.0) {}

  // Drops the request while muted or without an output, and repeats of one sound closer together
  // than its recipe's spacing (a volley of shots is one sound, not a buzz).
  void Play(const SoundName& sound) override;
  void PlayNote(const SoundName& sound, int semitones) override;
  // After each game frame: `seconds` of real time have passed. While the bank prepares its sounds
  // on a worker, a world's music starts once its loop is made.
  void Update(float seconds);
  // Whether anything plays the mix: without an output no sound is made at all.
  void output(bool present) { output_ = present; }

  [[nodiscard]] bool heard() const { return heard_; }

 private:
  Mixer& mixer_;
  const SoundBank& bank_;
  // Whether recipe `recipe` is heard now (and, if so, counts it as played for its spacing).
  bool Due(int recipe);

  bool heard_ = false;
  bool output_ = true;
  bool musicStarted_ = false;
  bool musicOn_ = true;
  int loop_ = -1;
  double now_ = 0;
  std::vector<double> last_;  // when each recipe was last heard
};

}  // namespace sr
