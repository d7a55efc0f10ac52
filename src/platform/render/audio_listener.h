// Where the game's sound is heard; while it is disabled the host plays no game sound. While
// `music` is off the host plays the effects without the music.
#pragma once

#include "platform/core/behaviour.h"

namespace sr {

class AudioListener : public Behaviour {
 public:
  bool music = true;
};

}  // namespace sr
