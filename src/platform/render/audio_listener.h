// Where the game's sound is heard; while it is disabled the host plays no game sound.
#pragma once

#include "platform/core/behaviour.h"

namespace sr {

class AudioListener : public Behaviour {};

}  // namespace sr
