/*
 * Ties a collider to the physics world: enabling registers it, disabling removes it, and a shape
 * edit discards its cached bounds and tells the world while registered.
 */
#include "platform/physics/collider.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace sr {

Rigidbody* Collider::attachedRigidbody() const {
  for (const Transform* t = &gameObject().transform(); t; t = t->parent())
    for (const auto& b : t->gameObject().behaviours())
      if (auto* body = dynamic_cast<Rigidbody*>(b.get()); body && body->isActiveAndEnabled())
        return body;
  return nullptr;
}

void ColliderShapeChanged(Collider& collider) {
  // Refreshed transforms carry stamps from 1 up, so 0 makes the next bounds() measure again.
  collider.boundsStamp_ = 0;
  if (collider.world_) collider.world_->ShapeChanged(collider);
}

void Collider::OnEnabled() {
  gameObject().scene().engine().System<PhysicsWorld>().Add(*this);
}

void Collider::OnDisabled() {
  if (world_) world_->Remove(*this);
}

}  // namespace sr
