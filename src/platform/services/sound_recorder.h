// Sounds for tests: keeps every requested effect in order.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/services/sound_service.h"

namespace sr {

class SoundRecorder final : public SoundService {
 public:
  void Play(SoundEffect effect) override { plays_.push_back(effect); }
  void PlayNote(SoundEffect effect, int semitones) override {
    plays_.push_back(effect);
    notes_.push_back(semitones);
  }

  [[nodiscard]] const std::vector<SoundEffect>& plays() const { return plays_; }
  // The pitch steps of the pitched plays, in order.
  [[nodiscard]] const std::vector<int>& notes() const { return notes_; }
  [[nodiscard]] long Count(SoundEffect effect) const {
    return std::count(plays_.begin(), plays_.end(), effect);
  }
  void Clear() {
    plays_.clear();
    notes_.clear();
  }

 private:
  std::vector<SoundEffect> plays_;
  std::vector<int> notes_;
};

}  // namespace sr
