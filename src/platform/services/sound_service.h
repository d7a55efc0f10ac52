// The sound effects game code asks for: a shot, a hit, a gate passed and the rest. The host that
// shows the game (window, browser) synthesises and mixes them and mutes them with the main camera's
// audio listener (the SOUND toggle); headless runs hear nothing, tests record the requests.
#pragma once

#include <cstdint>
#include <string_view>

namespace sr {

enum class SoundEffect : std::int32_t {
  Shot,        // a rope shot leaves the character
  Hit,         // a shot strikes something it can damage
  Gate,        // the runner passes a stat gate
  Spool,       // a spool lands on the character's carousel
  StackBreak,  // a spool stack is emptied
  WallBreak,   // a level-end wall falls
  Coin,        // money collected on the road, or banked
  DoorOpen,    // a progress door or a level-end fashion door opens
  Evolve,      // the outfit changes
  Win,
  Lose,
  Click,  // a HUD button is pressed
  Crash,  // the runner runs into a hazard: the run is lost
};
inline constexpr int kSoundEffectCount = 13;

// "shot", "hit", "gate" ... for logs and test messages.
[[nodiscard]] std::string_view SoundEffectName(SoundEffect effect);

class SoundService {
 public:
  using Service = SoundService;

  SoundService() = default;
  virtual ~SoundService() = default;
  SoundService(const SoundService&) = delete;
  SoundService& operator=(const SoundService&) = delete;

  // One play of `effect`, starting now. Never blocks and never fails; a muted host drops it.
  virtual void Play(SoundEffect effect) = 0;
};

// The service game code uses: the one last given to SetCurrentSounds, else a silent one. Game
// thread only.
[[nodiscard]] SoundService& Sounds();

// Makes `service` current (null: back to the silent one) and returns the one set before (null if
// none was). The caller keeps `service` alive while it is current.
SoundService* SetCurrentSounds(SoundService* service);

}  // namespace sr
