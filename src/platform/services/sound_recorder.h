// Sounds for tests: keeps every requested sound's name in order.
#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/services/sound_service.h"

namespace sr {

class SoundRecorder final : public SoundService {
 public:
  void Play(const SoundName& sound) override { plays_.push_back(sound.name()); }
  void PlayNote(const SoundName& sound, int semitones) override {
    plays_.push_back(sound.name());
    notes_.push_back(semitones);
  }

  [[nodiscard]] const std::vector<InternedName>& plays() const { return plays_; }
  // The pitch steps of the pitched plays, in order.
  [[nodiscard]] const std::vector<int>& notes() const { return notes_; }
  [[nodiscard]] long Count(std::string_view name) const {
    return std::count_if(plays_.begin(), plays_.end(),
                         [name](const InternedName& played) { return played == name; });
  }
  void Clear() {
    plays_.clear();
    notes_.clear();
  }

 private:
  std::vector<InternedName> plays_;
  std::vector<int> notes_;
};

}  // namespace sr
