// Scenery that spins: turns its object about its own up axis at a steady rate.
#pragma once

#include "platform/core/behaviour.h"

namespace sr {

class Rotation : public Behaviour {
 public:
  float speed = 10;  // degrees per second of game time

  void OnFrame() override;
};

}  // namespace sr
