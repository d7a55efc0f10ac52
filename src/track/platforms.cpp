#include "track/platforms.h"

#include "player/player_controller.h"

namespace sr {

void Platforms::PlayerInteract(PlayerController& player) {
  // The runner's states count from none = 0, so each kind sits one above its own value.
  player.platformState =
      static_cast<PlayerController::PlatformStates>(static_cast<std::int32_t>(PlatformType) + 1);
  player.currentPlatformFactor = speedFactor;
}

}  // namespace sr
