// Placeholder for a pixel-aimed shot controller: attachable to an object, with no fields and no
// behaviour yet. The game's runner is steered by PlayerController.
#pragma once

#include "platform/core/behaviour.h"

namespace sr {

class CODE_PixelShot : public Behaviour {};

}  // namespace sr
