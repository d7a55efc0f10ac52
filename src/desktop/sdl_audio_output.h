// Plays a mixer through SDL2's audio: mono floats at the sound bank's rate, pulled from SDL's
// audio thread. A machine without an audio device gets silence and one log line, never an error.
#pragma once

#include <cstdint>

namespace sr {

class Mixer;

class SdlAudioOutput {
 public:
  explicit SdlAudioOutput(Mixer& mixer) : mixer_(mixer) {}
  ~SdlAudioOutput();
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  // Opens the default device and starts pulling; false (after one info line in the log) when
  // there is none.
  bool Open();
  [[nodiscard]] bool open() const { return device_ != 0; }

 private:
  static void Pull(void* self, std::uint8_t* stream, int bytes);

  Mixer& mixer_;
  std::uint32_t device_ = 0;
  bool subsystem_ = false;
};

}  // namespace sr
