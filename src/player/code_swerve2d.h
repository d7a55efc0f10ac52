// Placeholder for a two-axis swerve controller: attachable to an object, with no fields and no
// behaviour yet. The game's runner is steered by PlayerController.
#pragma once

#include "platform/core/behaviour.h"

namespace sr {

class CODE_Swerve2D : public Behaviour {};

}  // namespace sr
