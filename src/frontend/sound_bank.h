// The game's sounds, made by the synthesiser: one short clip per sound effect, and the music loop.
// Mono floats at the bank's sample rate. Nothing is made until it is asked for (a game without an
// audio device makes none); a host with one may have everything made on a worker thread instead,
// while the game starts.
#pragma once

#include <array>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/services/sound_service.h"

namespace sr {

class SoundBank {
 public:
  static constexpr int kSampleRate = 44100;

  SoundBank() = default;
  ~SoundBank();
  SoundBank(const SoundBank&) = delete;
  SoundBank& operator=(const SoundBank&) = delete;

  // Made on first use, once, from any thread; the samples stay where they are from then on.
  [[nodiscard]] const std::vector<float>& clip(SoundEffect effect) const;
  [[nodiscard]] const std::vector<float>& music() const;
  // Whether the loop is made (music() then returns at once).
  [[nodiscard]] bool musicReady() const { return musicReady_.load(std::memory_order_acquire); }
  // Clips and loop made so far.
  [[nodiscard]] int made() const { return made_.load(std::memory_order_relaxed); }
  // Whether a worker is making everything (Prepare); until musicReady, the loop is on its way.
  [[nodiscard]] bool preparing() const { return worker_.joinable(); }
  // Makes every clip, then the loop (a few hundred milliseconds in all): now, or on a worker.
  void MakeAll() const;
  void Prepare();

 private:
  struct Slot {
    mutable std::once_flag once;
    mutable std::vector<float> samples;
  };
  std::array<Slot, kSoundEffectCount> clips_;
  Slot music_;
  mutable std::atomic<bool> musicReady_{false};
  mutable std::atomic<int> made_{0};
  std::thread worker_;
};

}  // namespace sr
