#include "platform/services/sound_service.h"

#include <array>

namespace sr {

namespace {

class SilentSounds final : public SoundService {
 public:
  void Play(SoundEffect) override {}
};

SoundService* current = nullptr;

constexpr std::array<std::string_view, kSoundEffectCount> kNames{
    "shot",      "hit",         "gate",       "spool",    "stack_break", "wall_break",
    "coin",      "door",        "evolve",     "win",      "lose",        "click",
    "crash",     "gate_damage", "gate_range", "gate_bad", "gate_hit",    "stack_hit",
    "stand_hit", "door_hit",    "wall_hit",   "tick",     "hint",        "bump"};

// Made with the program, so that no frame pays for its first use.
SilentSounds silent;

}  // namespace

std::string_view SoundEffectName(SoundEffect effect) {
  const auto i = static_cast<std::size_t>(effect);
  return i < kNames.size() ? kNames[i] : "unknown";
}

SoundService& Sounds() {
  return current ? *current : silent;
}

SoundService* SetCurrentSounds(SoundService* service) {
  SoundService* before = current;
  current = service;
  return before;
}

}  // namespace sr
