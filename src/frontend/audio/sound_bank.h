// The game's sounds, made by the synthesiser from their recipes: one short clip per recipe, the
// pitched copies of a recipe with notes (the coin, the tick), and a music loop per world. Mono
// floats at the bank's sample rate. Nothing is made until it is asked for (a game without an audio
// device makes none); a host with one may have everything made on a worker thread instead, while
// the game starts.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/services/sound_recipe.h"
#include "platform/services/sound_service.h"

namespace sr {

class SoundBank {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kMusicLoops = 4;
  static constexpr int kNotes = SoundService::kMostSemitones + 1;

  // A bank of `recipes` (the content's); a name given twice keeps its first recipe.
  explicit SoundBank(std::vector<SoundRecipe> recipes = {});
  ~SoundBank();
  SoundBank(const SoundBank&) = delete;
  SoundBank& operator=(const SoundBank&) = delete;

  [[nodiscard]] const std::vector<SoundRecipe>& recipes() const { return recipes_; }
  // The place of `sound`'s recipe in recipes(), or -1 when it has none; by the interned name's id,
  // so no text is compared.
  [[nodiscard]] int Find(const InternedName& sound) const;
  // Each sound is made on first use, once, from any thread; its samples stay where they are. A
  // place of no recipe (-1) gives an empty clip.
  [[nodiscard]] const std::vector<float>& clip(int recipe) const;
  // Recipe `recipe` `semitones` up (clamped to 0..kNotes - 1) when it has notes, else its clip.
  [[nodiscard]] const std::vector<float>& note(int recipe, int semitones) const;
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

  std::vector<SoundRecipe> recipes_;
  std::vector<int> byId_;  // recipe places by interned name id
  std::unique_ptr<Slot[]> clips_;
  std::unique_ptr<Slot[]> notes_;  // kNotes per recipe
  std::array<Slot, kMusicLoops> music_;
  [[nodiscard]] bool Stopped() const { return stop_.load(std::memory_order_relaxed); }

  mutable std::atomic<int> made_{0};
  std::atomic<bool> stop_{false};
  std::thread worker_;
};

}  // namespace sr
