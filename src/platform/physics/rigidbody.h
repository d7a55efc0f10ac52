// A physics body: each fixed step the physics world moves its object by its velocity, unless it is
// kinematic. Colliders on its object, and on descendants with no nearer body, belong to it.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace sr {

class PhysicsWorld;

class Rigidbody final : public Behaviour {
 public:
  // World units per second.
  Vec3 velocity{0, 0, 0};
  // Moved only by code: the velocity is kept but not applied, gravity neither.
  bool isKinematic = false;
  // Adds the world's gravity to the velocity every step.
  bool useGravity = false;

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;  // while registered
};

}  // namespace sr
