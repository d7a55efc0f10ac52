// The game's sounds, made by the synthesiser: one short clip per sound effect, pitched copies of
// the coin and the tick, and a music loop per world. Mono floats at the bank's sample rate. Nothing
// is made until it is asked for (a game without an audio device makes none); a host with one may
// have everything made on a worker thread instead, while the game starts.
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
  static constexpr int kMusicLoops = 4;
  static constexpr int kNotes = SoundService::kMostSemitones + 1;

  SoundBank() = default;
  ~SoundBank();
  SoundBank(const SoundBank&) = delete;
  SoundBank& operator=(const SoundBank&) = delete;

  // Each sound is made on first use, once, from any thread; its samples stay where they are.
  [[nodiscard]] const std::vector<float>& clip(SoundEffect effect) const;
  // The coin or the tick `semitones` up (clamped to 0..kNotes - 1); other effects play plain.
  [[nodiscard]] const std::vector<float>& note(SoundEffect effect, int semitones) const;
  // Loop `loop` (clamped to 0..kMusicLoops - 1).
  [[nodiscard]] const std::vector<float>& music(int loop = 0) const;
  // Whether loop `loop` is made (music(loop) then returns at once).
  [[nodiscard]] bool musicReady(int loop = 0) const;
  // Sounds made so far.
  [[nodiscard]] int made() const { return made_.load(std::memory_order_relaxed); }
  // Whether a worker is making everything (Prepare); until musicReady, a loop is on its way.
  [[nodiscard]] bool preparing() const { return worker_.joinable(); }
  // Makes every clip and note (a few tens of milliseconds).
  void MakeClips() const;
  // Makes every clip and note, then every loop (a few hundred milliseconds in all): now, or on a
  // worker.
  void MakeAll() const;
  void Prepare();

 private:
  struct Slot {
    mutable std::once_flag once;
    mutable std::vector<float> samples;
    mutable std::atomic<bool> ready{false};
  };
  template <typename Make>
  const std::vector<float>& Made(const Slot& slot, Make make) const;

  std::array<Slot, kSoundEffectCount> clips_;
  std::array<Slot, kNotes> coinNotes_, tickNotes_;
  std::array<Slot, kMusicLoops> music_;
  [[nodiscard]] bool Stopped() const { return stop_.load(std::memory_order_relaxed); }

  mutable std::atomic<int> made_{0};
  std::atomic<bool> stop_{false};
  std::thread worker_;
};

}  // namespace sr
