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
  Gate,        // the runner passes a fire-rate gate
  Spool,       // a spool lands on the character's carousel
  StackBreak,  // a spool stack is emptied
  WallBreak,   // a level-end wall falls
  Coin,        // money collected on the road, or banked
  DoorOpen,    // a progress door or a level-end fashion door opens
  Evolve,      // the outfit changes
  Win,
  Lose,
  Click,       // a HUD button is pressed
  Crash,       // the runner runs into a hazard: the run is lost
  GateDamage,  // the runner passes a damage gate
  GateRange,   // the runner passes a range gate
  GateBad,     // the runner passes a gate that takes away (or gives nothing)
  GateHit,     // a shot strikes a stat gate
  StackHit,    // a shot strikes a spool stack or a spool gate
  StandHit,    // a shot strikes a dress stand
  DoorHit,     // a shot strikes a door
  WallHit,     // a shot strikes a level-end wall
  Tick,        // one step of a number counting up
  Hint,        // a hint shows
  Bump,        // the runner runs into something that stops it
};
inline constexpr int kSoundEffectCount = 24;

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
  // `effect` pitched up by `semitones` (0..kMostSemitones): a run of coins or ticks that climbs.
  // Hosts without pitched clips play it plain.
  virtual void PlayNote(SoundEffect effect, int semitones) {
    (void)semitones;
    Play(effect);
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
