// The world-space form of one collider (centre, axes, half extents or radius) and the exact
// overlap tests between two of them. The physics world keeps one per collider per step.
#pragma once

#include <cstdint>

#include "platform/core/math.h"
#include "platform/physics/aabb.h"

namespace sr {

class Collider;
class Transform;

enum class ShapeKind : std::int32_t { Box, Sphere };

struct WorldShape {
  ShapeKind kind = ShapeKind::Box;
  Vec3 centre{0, 0, 0};
  glm::mat3 axes{1.0f};  // columns: the box's own x, y and z in world space (unit length)
  Vec3 half{0, 0, 0};    // box half extents along `axes`
  float radius = 0;      // sphere
  bool aligned = true;   // a box whose axes lie on the world axes: its bounds are exact
  Aabb bounds;
};

// A box of world half extents `half` about `centre`, turned by `rotation`.
[[nodiscard]] WorldShape BoxShape(Vec3 centre, Quat rotation, Vec3 half);
[[nodiscard]] WorldShape SphereShape(Vec3 centre, float radius);

// World position of `localPoint` of `t`, with the world rotation and lossy scale of `t`: the
// transform's cached world values.
struct WorldPose {
  Vec3 point;
  Quat rotation;
  Vec3 scale;
};
[[nodiscard]] WorldPose PoseOf(const Transform& t, Vec3 localPoint);

// The collider's shape from its object's current transforms: a box's size and a sphere's radius
// are scaled by the lossy scale (a sphere by its largest axis).
[[nodiscard]] WorldShape ShapeOf(const Collider& collider);

// Exact test; touching counts. Boxes are oriented boxes (separating axes), spheres round.
[[nodiscard]] bool ShapesOverlap(const WorldShape& a, const WorldShape& b);

}  // namespace sr
