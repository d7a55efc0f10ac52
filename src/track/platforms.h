// A moving-walkway floor piece: slows, speeds up or pushes the runner sideways while it stands on
// it. The runner asks it to apply itself through PlayerInteract.
#pragma once

#include <cstdint>

#include "platform/core/behaviour.h"

namespace sr {

class PlayerController;

class Platforms : public Behaviour {
 public:
  enum class PlatformTypes : std::int32_t { backward = 0, forward = 1, left = 2, right = 3 };

  PlatformTypes PlatformType = PlatformTypes::backward;
  // Strength of the piece, authored between 1 and 3.
  float speedFactor = 1;

  // Puts the runner into the state of this piece's kind with this piece's strength.
  void PlayerInteract(PlayerController& player);
};

}  // namespace sr
