// Marks a springy bone chain (the rope of a shot) that the host may wobble while enabled; the game
// only enables and disables it.
#pragma once

#include "platform/core/behaviour.h"

namespace sr {

class BoneJiggle : public Behaviour {};

}  // namespace sr
