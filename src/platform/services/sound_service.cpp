/*
 * Keeps a current sound service per engine. The silent one needs no PlayNote, since the base
 * forwards that to its empty Play.
 */
#include "platform/services/sound_service.h"

#include "platform/services/current_service.h"

namespace sr {

namespace {

class SilentSounds final : public SoundService {
 public:
  void Play(const SoundName&) override {}
};

using Current = CurrentService<SoundService, SilentSounds>;

}  // namespace

SoundService& Sounds() {
  return Current::Get();
}

SoundService* SetCurrentSounds(SoundService* service) {
  return Current::Install(service);
}

}  // namespace sr
