// The view and projection of a game camera for OpenGL: the game's camera looks along its +z with
// y up and x to the right; OpenGL's eye space looks along -z, so the view flips z.
#pragma once

#include "platform/core/math.h"

namespace sr {

class CameraView {
 public:
  static constexpr float kNear = 0.3f;
  static constexpr float kFar = 1000.0f;

  CameraView() = default;
  // A camera at `position` turned by `rotation`, with a vertical field of view in degrees; `aspect`
  // is the viewport's width over its height.
  CameraView(Vec3 position, Quat rotation, float fieldOfView, float aspect);

  [[nodiscard]] const Mat4& view() const { return view_; }
  [[nodiscard]] const Mat4& projection() const { return projection_; }
  [[nodiscard]] const Mat4& viewProjection() const { return viewProjection_; }
  [[nodiscard]] Vec3 position() const { return position_; }
  // The direction the camera looks along, in world space.
  [[nodiscard]] Vec3 forward() const { return forward_; }

  // Where a world point shows in a viewport of `size` (x right, y down); false when it lies behind
  // the near plane. `depth` gets its distance along the view direction.
  bool Project(Vec3 world, Vec2 size, Vec2& out, float& depth) const;
  // Viewport units per world unit for something `depth` ahead of the camera.
  [[nodiscard]] float UnitsPerWorldUnit(float depth, float viewportHeight) const;

 private:
  Mat4 view_{1.0f};
  Mat4 projection_{1.0f};
  Mat4 viewProjection_{1.0f};
  float tanHalfFov_ = 0.577f;
  Vec3 position_{0, 0, 0};
  Vec3 forward_{0, 0, 1};
};

}  // namespace sr
