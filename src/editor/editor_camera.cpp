/*
 * Derives the camera's place and view from a focus point, a distance and two angles, so the moving
 * operations change just the focus and the distance. RayAt turns a viewport point into a world
 * ray; OnPlane and Hit intersect such rays with the ground and with boxes. Pan is built from the
 * first two.
 */
#include "editor/editor_camera.h"

#include <algorithm>
#include <cmath>

namespace sr {

namespace {
constexpr float kDegrees = 3.14159265358979f / 180;
// Framing leaves this much track around what it frames.
constexpr float kFrameMargin = 1.6f;
constexpr float kFrameNearest = 12;
}  // namespace

// Pitch is applied first, then yaw about the world's up axis, which keeps the horizon level.
// Positive pitch tips +z downwards.
Quat EditorCamera::rotation() const {
  return glm::angleAxis(yaw * kDegrees, Vec3(0, 1, 0)) *
         glm::angleAxis(pitch * kDegrees, Vec3(1, 0, 0));
}

Vec3 EditorCamera::forward() const {
  return rotation() * Vec3(0, 0, 1);
}

Vec3 EditorCamera::position() const {
  return focus - forward() * distance;
}

EditorCamera::Ray EditorCamera::RayAt(Vec2 p, Vec2 size) const {
  // At least 1, so an empty viewport does not divide by zero.
  const float w = std::max(size.x, 1.0f), h = std::max(size.y, 1.0f);
  const float t = std::tan(kFieldOfView * kDegrees * 0.5f);
  // The viewport's centre gives (0, 0), its top left corner (-1, 1); y flips because p.y runs
  // downwards.
  const Vec2 ndc{2 * p.x / w - 1, 1 - 2 * p.y / h};
  const Vec3 local{ndc.x * t * (w / h), ndc.y * t, 1};
  return {position(), glm::normalize(rotation() * local)};
}

std::optional<Vec3> EditorCamera::OnPlane(const Ray& ray, float height) {
  if (std::fabs(ray.direction.y) < 1e-6f) return std::nullopt;
  const float t = (height - ray.origin.y) / ray.direction.y;
  // Written as a negation so that a NaN is refused too.
  if (!(t > 0)) return std::nullopt;
  return ray.origin + ray.direction * t;
}

std::optional<float> EditorCamera::Hit(const Ray& ray, const Aabb& box) {
  // Narrows the stretch of ray inside the box one axis at a time. As near starts at 0, a ray
  // starting inside hits at 0 and a box behind it is missed.
  float near = 0, far = 1e30f;
  for (int axis = 0; axis < 3; ++axis) {
    const float o = ray.origin[axis], d = ray.direction[axis];
    if (std::fabs(d) < 1e-9f) {
      if (o < box.min[axis] || o > box.max[axis]) return std::nullopt;
      continue;
    }
    float a = (box.min[axis] - o) / d, b = (box.max[axis] - o) / d;
    if (a > b) std::swap(a, b);
    near = std::max(near, a);
    far = std::min(far, b);
    if (near > far) return std::nullopt;
  }
  return near;
}

void EditorCamera::Zoom(float notches) {
  distance = std::clamp(distance * std::pow(0.875f, notches), kNearest, kFarthest);
}

void EditorCamera::Move(float dx, float dz) {
  const Vec3 along = glm::normalize(Vec3(std::sin(yaw * kDegrees), 0, std::cos(yaw * kDegrees)));
  const Vec3 across{along.z, 0, -along.x};
  focus += along * dz + across * dx;
}

void EditorCamera::Pan(Vec2 from, Vec2 to, Vec2 size) {
  const auto a = OnPlane(RayAt(from, size), 0);
  const auto b = OnPlane(RayAt(to, size), 0);
  if (!a || !b) return;
  // Both points come from the same unmoved camera, and shifting the focus shifts the camera
  // equally, so the ground follows the pointer.
  focus += *a - *b;
  focus.y = 0;
}

void EditorCamera::Frame(const Aabb& box) {
  const Vec3 c = box.Centre();
  focus = {c.x, 0, c.z};
  const float extent = glm::length(box.Size());
  const float t = std::tan(kFieldOfView * kDegrees * 0.5f);
  // At distance d the view is 2 * t * d high. A box with a diagonal of 20 gives 20 * 1.6 / (2 *
  // 0.466), about 34.
  distance =
      std::clamp(std::max(extent * kFrameMargin / (2 * t), kFrameNearest), kNearest, kFarthest);
}

}  // namespace sr
