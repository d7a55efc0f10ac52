// A block on the track that knocks the running character back when touched and, when it counts
// touches, sinks away after ObstacleHealth of them.
#pragma once

#include "framework/i_interactable.h"
#include "platform/core/behaviour.h"

namespace sr {

// What a designer sets on an Obstacles: how it counts touches. An element's "destroyOnHit" and
// "health" read into it.
struct ObstaclesValues {
  bool DestroyOnHit = true;
  // Touches that sink it; only counted with DestroyOnHit.
  int ObstacleHealth = 3;
};

class Obstacles : public Behaviour, public IInteractable, public ObstaclesValues {
 public:
  explicit Obstacles(const ObstaclesValues& values = {}) : ObstaclesValues(values) {}

  int hitCounter = 0;

  // Knocks the runner back, spawns the hit effect, buzzes and shakes the camera, then counts the
  // touch: the collider rests for 0.1 s, or for good once the obstacle sinks.
  void Interact() override;
};

}  // namespace sr
