// Scenery that spins: turns its object about its own up axis at a steady rate.
#pragma once

#include "platform/core/behaviour.h"

namespace sr {

// What a designer sets on a Rotation: a level's spinner reads into it.
struct RotationValues {
  float speed = 10;  // degrees per second of game time
};

class Rotation : public Behaviour, public RotationValues {
 public:
  explicit Rotation(const RotationValues& values = {}) : RotationValues(values) {}

  void OnFrame() override;
};

}  // namespace sr
