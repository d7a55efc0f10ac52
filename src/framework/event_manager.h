// The game's broadcast hub: five parameterless events that live for the whole process. Subscribers
// add their handlers when enabled and remove them when disabled.
#pragma once

#include "framework/game_event.h"

namespace sr {

class EventManager {
 public:
  EventManager() = delete;

  static inline GameEvent OnGameStart;
  static inline GameEvent OnPlayerEnterPhase;
  static inline GameEvent OnPlayerExitPhase;
  static inline GameEvent OnFireRateChage;  // a fire-rate gate was passed
  static inline GameEvent OnplayerHitFinWall;
};

}  // namespace sr
