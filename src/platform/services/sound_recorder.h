// Sounds for tests: keeps every requested effect in order.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/services/sound_service.h"

namespace sr {

class SoundRecorder final : public SoundService {
 public:
  void Play(SoundEffect effect) override { plays_.push_back(effect); }

  [[nodiscard]] const std::vector<SoundEffect>& plays() const { return plays_; }
  [[nodiscard]] long Count(SoundEffect effect) const {
    return std::count(plays_.begin(), plays_.end(), effect);
  }
  void Clear() { plays_.clear(); }

 private:
  std::vector<SoundEffect> plays_;
};

}  // namespace sr
