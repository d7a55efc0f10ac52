// Marks a hanging chain (a dress-stand rope piece) that the host may simulate while enabled; the
// game only enables and disables it.
#pragma once

#include "platform/core/behaviour.h"

namespace sr {

class ChainPhysics : public Behaviour {};

}  // namespace sr
