/*
 * Enters a body into its engine's physics world while enabled.
 */
#include "platform/physics/rigidbody.h"

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"

namespace sr {

void Rigidbody::OnEnabled() {
  gameObject().scene().engine().System<PhysicsWorld>().Add(*this);
}

// Without a `world_` there is nothing to leave.
void Rigidbody::OnDisabled() {
  if (world_) world_->Remove(*this);
}

}  // namespace sr
