#include "platform/services/sound_service.h"

#include "platform/services/current_service.h"

#include <array>

namespace sr {

namespace {

class SilentSounds final : public SoundService {
 public:
  void Play(SoundEffect) override {}
};

constexpr std::array<std::string_view, kSoundEffectCount> kNames{
    "shot",      "hit",         "gate",       "spool",    "stack_break", "wall_break",
    "coin",      "door",        "evolve",     "win",      "lose",        "click",
    "crash",     "gate_damage", "gate_range", "gate_bad", "gate_hit",    "stack_hit",
    "stand_hit", "door_hit",    "wall_hit",   "tick",     "hint",        "bump"};

using Current = CurrentService<SoundService, SilentSounds>;

}  // namespace

std::string_view SoundEffectName(SoundEffect effect) {
  const auto i = static_cast<std::size_t>(effect);
  return i < kNames.size() ? kNames[i] : "unknown";
}

SoundService& Sounds() {
  return Current::Get();
}

SoundService* SetCurrentSounds(SoundService* service) {
  return Current::Install(service);
}

}  // namespace sr
