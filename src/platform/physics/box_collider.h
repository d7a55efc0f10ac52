// A box volume: `size` along the object's own axes, scaled by its world scale.
#pragma once

#include "platform/physics/collider.h"

namespace sr {

class BoxCollider final : public Collider {
 public:
  BoxCollider() : Collider(ShapeKind::Box) {}

  // Full edge lengths in local units.
  ShapeValue<Vec3> size{*this, Vec3(1, 1, 1)};
};

}  // namespace sr
