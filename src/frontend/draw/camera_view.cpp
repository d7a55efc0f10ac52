/*
 * Builds a camera's matrices once in the constructor, then uses them to turn world points into
 * viewport positions and world sizes into viewport sizes.
 */
#include "frontend/draw/camera_view.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace sr {

CameraView::CameraView(Vec3 position, Quat rotation, float fieldOfView, float aspect) {
  // NaN would pass through clamp unchanged and spoil the matrices, so it becomes 60 first.
  const float fov = std::clamp(std::isnan(fieldOfView) ? 60.0f : fieldOfView, 1.0f, 179.0f);
  tanHalfFov_ = std::tan(glm::radians(fov) * 0.5f);
  position_ = position;
  forward_ = glm::normalize(rotation) * Vec3(0, 0, 1);
  const Mat4 cameraToWorld =
      glm::translate(Mat4(1.0f), position) * glm::mat4_cast(glm::normalize(rotation));
  view_ = glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * glm::inverse(cameraToWorld);
  projection_ = glm::perspective(glm::radians(fov), aspect > 0 ? aspect : 1.0f, kNear, kFar);
  viewProjection_ = projection_ * view_;
}

bool CameraView::Project(Vec3 world, Vec2 size, Vec2& out, float& depth) const {
  const Vec4 eye = view_ * Vec4(world, 1.0f);
  // Set even when the call returns false.
  depth = -eye.z;
  if (depth < kNear) return false;
  const Vec4 clip = projection_ * eye;
  const Vec2 ndc = Vec2(clip) / clip.w;
  out = {(ndc.x * 0.5f + 0.5f) * size.x, (0.5f - ndc.y * 0.5f) * size.y};
  return true;
}

float CameraView::UnitsPerWorldUnit(float depth, float viewportHeight) const {
  // At 90 degrees, 800 high and depth 10, this gives 800 / (2 * 10 * 1) = 40.
  return viewportHeight / (2.0f * std::max(depth, kNear) * tanHalfFov_);
}

}  // namespace sr
