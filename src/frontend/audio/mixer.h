// Mixes the sound clips that play and the music loop into mono float samples for an audio output
// (SDL2 on desktops, Web Audio in browsers). Plain C++: the output pulls Render from its own
// thread while the game thread starts clips, so every call takes a short lock. Muted, it renders
// silence, drops its voices and holds the music where it is.
#pragma once

#include <array>
#include <cstddef>
#include <mutex>
#include <vector>

namespace sr {

class Mixer {
 public:
  static constexpr int kVoices = 16;

  // Starts `clip` (kept alive by the caller) at `gain`; with every voice busy the oldest stops.
  void Play(const std::vector<float>& clip, float gain = 1);
  // Loops `loop` (kept alive by the caller) under the clips from now on; null stops it.
  void PlayMusic(const std::vector<float>* loop, float gain);
  // The music's level from now on; 0 silences it where it is.
  void musicGain(float gain);
  void muted(bool on);
  [[nodiscard]] bool muted() const;
  [[nodiscard]] int playing() const;

  // `frames` samples of the mix into `out`, each within -1..1.
  void Render(float* out, int frames);

 private:
  struct Voice {
    const float* data = nullptr;
    std::size_t length = 0, at = 0;
    float gain = 0;
    unsigned long long order = 0;  // when it started
  };

  mutable std::mutex mutex_;
  std::array<Voice, kVoices> voices_{};
  const std::vector<float>* music_ = nullptr;
  std::size_t musicAt_ = 0;
  float musicGain_ = 0;
  bool muted_ = false;
  unsigned long long started_ = 0;
};

}  // namespace sr
