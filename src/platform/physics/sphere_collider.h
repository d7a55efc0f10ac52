// A ball volume: `radius` in local units, scaled by the largest axis of the object's world scale.
#pragma once

#include "platform/physics/collider.h"

namespace sr {

class SphereCollider final : public Collider {
 public:
  SphereCollider() : Collider(ShapeKind::Sphere) {}

  ShapeValue<float> radius{*this, 0.5f};
};

}  // namespace sr
