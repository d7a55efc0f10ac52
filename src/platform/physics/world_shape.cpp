/*
 * Turns colliders into world-space boxes and balls and tests two of them for overlap. ShapeOf
 * reads the pose from the collider's transform and passes scaled sizes to BoxShape or SphereShape,
 * which overwrite every field, so a reused shape keeps nothing stale. ShapesOverlap picks a test
 * by the two kinds and reads only the stored shapes, so a shape must be rebuilt after its collider
 * moves.
 */
#include "platform/physics/world_shape.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"

namespace sr {

namespace {

// Rotations that only swap or flip axes (0, 90, 180 degree turns) leave a box's bounds exact.
constexpr float kAxisTolerance = 1e-5f;
// Keeps the separating-axis test robust when two box edges are parallel (their cross is ~0).
constexpr float kParallelSlack = 1e-6f;

bool OnWorldAxes(const glm::mat3& m) {
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) {
      const float a = std::fabs(m[c][r]);
      // Each entry must be near 0 or near 1 in size; a 45 degree turn gives about 0.707 and fails.
      if (a > kAxisTolerance && std::fabs(1.0f - a) > kAxisTolerance) return false;
    }
  return true;
}

bool SphereSphere(const WorldShape& a, const WorldShape& b) {
  const Vec3 d = a.centre - b.centre;
  const float r = a.radius + b.radius;
  return glm::dot(d, d) <= r * r;
}

bool SphereBox(const WorldShape& s, const WorldShape& box) {
  // The axes are orthonormal, so the transpose undoes the rotation and puts the sphere's centre in
  // the box's frame. With half extents of 1 and a local centre of (3, 0, 0), the nearest point is
  // (1, 0, 0) and a radius of 2 just touches. A centre inside the box clamps to itself, giving
  // distance 0.
  const Vec3 local = glm::transpose(box.axes) * (s.centre - box.centre);
  const Vec3 nearest = glm::clamp(local, -box.half, box.half);
  const Vec3 d = local - nearest;
  return glm::dot(d, d) <= s.radius * s.radius;
}

// Separating-axis test of two oriented boxes: the 3 + 3 face normals and the 9 edge crosses.
bool BoxBox(const WorldShape& a, const WorldShape& b) {
  if (a.aligned && b.aligned) return a.bounds.Overlaps(b.bounds);
  float r[3][3], absR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = glm::dot(a.axes[i], b.axes[j]);
      absR[i][j] = std::fabs(r[i][j]) + kParallelSlack;
    }
  const Vec3 d = b.centre - a.centre;
  const float t[3] = {glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2])};
  const Vec3& ea = a.half;
  const Vec3& eb = b.half;
  for (int i = 0; i < 3; ++i) {
    const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
    // One axis with a gap proves the boxes apart, so the test can stop there.
    if (std::fabs(t[i]) > ea[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
    if (std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + eb[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
      const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
      // The cross axis is not normalised: the distance and both reaches carry the same length
      // factor, so the comparison still holds.
      if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

}  // namespace

void BoxShape(Vec3 centre, Quat rotation, Vec3 half, WorldShape& s) {
  s.kind = ShapeKind::Box;
  s.centre = centre;
  s.half = half;
  s.radius = 0;
  if (rotation == kIdentity) {
    // What the general case computes for it, without the work.
    s.axes = glm::mat3(1.0f);
    s.aligned = true;
    s.extent = half;
    s.bounds = {centre - half, centre + half};
    return;
  }
  s.axes = glm::mat3_cast(rotation);
  s.aligned = OnWorldAxes(s.axes);
  // Sums what each box axis reaches along world axis i: half extents of 1 turned 45 degrees about
  // z give about (1.414, 1.414, 1).
  for (int i = 0; i < 3; ++i)
    s.extent[i] = std::fabs(s.axes[0][i]) * half.x + std::fabs(s.axes[1][i]) * half.y +
                  std::fabs(s.axes[2][i]) * half.z;
  s.bounds = {centre - s.extent, centre + s.extent};
}

void SphereShape(Vec3 centre, float radius, WorldShape& s) {
  s.kind = ShapeKind::Sphere;
  s.centre = centre;
  s.axes = glm::mat3(1.0f);
  s.half = Vec3(0.0f);
  s.radius = radius;
  s.aligned = false;
  s.extent = Vec3(radius);
  s.bounds = {centre - s.extent, centre + s.extent};
}

void ShapeOf(const Collider& collider, WorldShape& out) {
  const WorldPose pose = PoseOf(collider.transform(), collider.centre);
  if (collider.shape() == ShapeKind::Sphere) {
    const auto& sphere = static_cast<const SphereCollider&>(collider);
    const Vec3 s = glm::abs(pose.scale);
    // A mirrored scale still gives a positive radius: 0.5 under scale (1, -3, 2) becomes 1.5.
    SphereShape(pose.point, std::fabs(sphere.radius.get()) * std::max({s.x, s.y, s.z}), out);
    return;
  }
  const auto& box = static_cast<const BoxCollider&>(collider);
  // The size is a full edge length, hence the halving; abs keeps the half extents non-negative,
  // which the clamp in SphereBox needs.
  BoxShape(pose.point, pose.rotation, glm::abs(box.size.get() * pose.scale) * 0.5f, out);
}

WorldShape ShapeOf(const Collider& collider) {
  WorldShape shape;
  ShapeOf(collider, shape);
  return shape;
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
  if (a.kind == ShapeKind::Sphere)
    return b.kind == ShapeKind::Sphere ? SphereSphere(a, b) : SphereBox(a, b);
  return b.kind == ShapeKind::Sphere ? SphereBox(b, a) : BoxBox(a, b);
}

}  // namespace sr
