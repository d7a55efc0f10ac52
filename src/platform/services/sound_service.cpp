#include "platform/services/sound_service.h"

namespace sr {

namespace {

class SilentSounds final : public SoundService {
 public:
  void Play(const SoundName&) override {}
};

SoundService* current = nullptr;

// Made with the program, so that no frame pays for its first use.
SilentSounds silent;

}  // namespace

SoundService& Sounds() {
  return current ? *current : silent;
}

SoundService* SetCurrentSounds(SoundService* service) {
  SoundService* before = current;
  current = service;
  return before;
}

}  // namespace sr
