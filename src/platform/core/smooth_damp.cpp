#include "platform/core/smooth_damp.h"

#include <algorithm>
#include <cmath>

namespace sr {

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed) {
  if (!(deltaTime > 0)) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  // A cubic fit of exp(-x), close enough over the steps a frame takes and cheap.
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

  const Vec3 goal = target;
  Vec3 change = current - target;
  // Capping the offset, not the velocity, keeps the spring's state consistent with the clamp.
  const float maxChange = std::max(0.0f, maxSpeed) * smoothTime;
  const float length = glm::length(change);
  if (length > maxChange) change *= maxChange / length;
  target = current - change;

  const Vec3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  Vec3 next = target + (change + temp) * decay;

  // The approximation can step past the goal on long frames: stop on it instead.
  if (glm::dot(goal - current, next - goal) > 0) {
    next = goal;
    velocity = Vec3(0);
  }
  return next;
}

}  // namespace sr
