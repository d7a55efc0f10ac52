// Reads the animator controller of the "Animator" section: parameters with defaults, clip states
// with their events, and transitions. Problems name the file and the field; a broken piece is
// left out and the rest still plays.
#pragma once

#include <memory>

#include "content/fields/game_config.h"
#include "platform/anim/animator_controller.h"

namespace sr {

[[nodiscard]] std::shared_ptr<const AnimatorController> ReadAnimatorController(GameConfig& config);

}  // namespace sr
