// Base of the box and sphere volumes that meet in the physics world. A collider takes part in
// trigger pairs while it is enabled and its object is active; it belongs to the nearest body on its
// object or an ancestor, and a collider without one is static.
#pragma once

#include <cstdint>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/physics/aabb.h"
#include "platform/physics/shape_value.h"
#include "platform/physics/world_shape.h"

namespace sr {

class PhysicsWorld;
class Rigidbody;

class Collider : public Behaviour {
 public:
  // Offset of the shape in the object's local space.
  ShapeValue<Vec3> centre{*this, Vec3(0, 0, 0)};
  // Pairs report trigger hooks only when at least one side is a trigger and one side has a body.
  ShapeValue<bool> isTrigger{*this, false};

  [[nodiscard]] ShapeKind shape() const { return shape_; }
  // The enabled body on this object, else on the nearest ancestor that has one; null when static.
  [[nodiscard]] Rigidbody* attachedRigidbody() const;
  // World-space bounds from the current transforms, measured again only after the world pose or
  // one of the shape's values changed.
  [[nodiscard]] Aabb bounds() const {
    const std::uint64_t stamp = transform().worldStamp();
    if (stamp != boundsStamp_) {
      bounds_ = ShapeOf(*this).bounds;
      boundsStamp_ = stamp;
    }
    return bounds_;
  }

  void OnEnabled() final;
  void OnDisabled() final;

 protected:
  explicit Collider(ShapeKind shape) : shape_(shape) {}

 private:
  friend class PhysicsWorld;
  friend void ColliderShapeChanged(Collider& collider);

  ShapeKind shape_;
  PhysicsWorld* world_ = nullptr;          // while registered
  std::uint32_t slot_ = 0;                 // the world's record of this collider, while registered
  mutable std::uint64_t boundsStamp_ = 0;  // the world stamp `bounds_` was measured at; 0: never
  mutable Aabb bounds_;
};

}  // namespace sr
