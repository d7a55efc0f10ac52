// The sounds game code asks for, each by its SoundName ("shot", "coin" ...). The host that shows
// the game (window, browser) synthesises them from their recipes, mixes them and mutes them with
// the main camera's audio listener (the SOUND toggle); headless runs hear nothing, tests record the
// requests.
#pragma once

#include "platform/services/sound_name.h"

namespace sr {

class SoundService {
 public:
  using Service = SoundService;

  SoundService() = default;
  virtual ~SoundService() = default;
  SoundService(const SoundService&) = delete;
  SoundService& operator=(const SoundService&) = delete;

  // One play of `sound`, starting now. Never blocks and never fails; a muted host drops it, and a
  // sound without a recipe is silent.
  virtual void Play(const SoundName& sound) = 0;
  // `sound` pitched up by `semitones` (0..kMostSemitones): a run of coins or ticks that climbs.
  // Hosts without pitched clips play it plain.
  virtual void PlayNote(const SoundName& sound, int semitones) {
    (void)semitones;
    Play(sound);
  }
  static constexpr int kMostSemitones = 24;
};

// The service game code uses: the one last given to SetCurrentSounds, else a silent one. Game
// thread only.
[[nodiscard]] SoundService& Sounds();

// Makes `service` current in the running engine (null: back to its silent one) and returns the
// one set before (null if none was). The caller keeps `service` alive while it is current.
SoundService* SetCurrentSounds(SoundService* service);

}  // namespace sr
