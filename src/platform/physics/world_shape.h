// The world-space form of one collider (centre, axes, half extents or radius) and the exact
// overlap tests between two of them. The physics world keeps one per collider per step.
#pragma once

#include <cstdint>

#include "platform/core/math.h"
#include "platform/core/transform.h"
#include "platform/physics/aabb.h"

namespace sr {

class Collider;

enum class ShapeKind : std::int32_t { Box, Sphere };

// What a moved collider rewrites comes first.
struct WorldShape {
  Vec3 centre{0, 0, 0};
  Vec3 extent{0, 0, 0};  // half the size of the bounds
  Aabb bounds;           // centre - extent to centre + extent
  ShapeKind kind = ShapeKind::Box;
  bool aligned = true;   // a box whose axes lie on the world axes: its bounds are exact
  float radius = 0;      // sphere
  Vec3 half{0, 0, 0};    // box half extents along `axes`
  glm::mat3 axes{1.0f};  // columns: the box's own x, y and z in world space (unit length)
};

// Sets `out` to a box of world half extents `half` about `centre`, turned by `rotation`, or to a
// ball. Shapes are written in place: the physics world rewrites its copy whenever one changes.
void BoxShape(Vec3 centre, Quat rotation, Vec3 half, WorldShape& out);
void SphereShape(Vec3 centre, float radius, WorldShape& out);

// World position of `localPoint` of `t`, with the world rotation and lossy scale of `t`: the
// transform's cached world values.
struct WorldPose {
  Vec3 point;
  Quat rotation;
  Vec3 scale;
};
[[nodiscard]] inline WorldPose PoseOf(const Transform& t, Vec3 localPoint) {
  return {t.TransformPoint(localPoint), t.rotation(), t.lossyScale()};
}

// The collider's shape from its object's current transforms: a box's size and a sphere's radius
// are scaled by the lossy scale (a sphere by its largest axis).
void ShapeOf(const Collider& collider, WorldShape& out);
[[nodiscard]] WorldShape ShapeOf(const Collider& collider);

// Exact test; touching counts. Boxes are oriented boxes (separating axes), spheres round.
[[nodiscard]] bool ShapesOverlap(const WorldShape& a, const WorldShape& b);

}  // namespace sr
