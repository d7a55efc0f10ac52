// Placeholder for a rope-snake decoration: attachable to scenery, with no fields and no behaviour.
#pragma once

#include "platform/core/behaviour.h"

namespace sr {

class RopeSnake : public Behaviour {};

}  // namespace sr
