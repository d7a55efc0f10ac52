/*
 * Drives the object by writing its position in each physics step, always relative to the start
 * position taken on the first frame. The idle step runs before the hit step, so a sideways hit
 * swing overrides the idle x, while the idle step leaves z alone once the object is hit.
 */
#include "track/obstacle_movement.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/transform.h"

namespace sr {

namespace {

constexpr float kZeroTargetSquared = 1e-10f;

}  // namespace

float ObstacleMovement::PingPongFraction(double t, float length) {
  // Wraps t into one round trip and folds the way back: with length 2, t = 3 gives 2 - |3 - 2| =
  // 1, so 0.5. The clamps absorb rounding at the ends.
  const double l = length;
  const double r = std::clamp(t - 2 * l * std::floor(t / (2 * l)), 0.0, 2 * l);
  const double pingPong = l - std::abs(r - l);
  return std::clamp(static_cast<float>(pingPong / l), 0.0f, 1.0f);
}

void ObstacleMovement::Hit() {
  if (!isHit) isHit = true;
}

void ObstacleMovement::OnFirstFrame() {
  startPosition = transform().position();
  startTarget = startPosition + target;
  hitTarget = startPosition + movementDir;
}

void ObstacleMovement::OnPhysicsStep() {
  if (isTaked) return;
  IdleStep();
  HitStep();
}

void ObstacleMovement::IdleStep() {
  if (glm::dot(target, target) < kZeroTargetSquared || !(targetTime > 0) || !hasIdleMovement)
    return;
  if (isDistanceComplete && stopAllMovementOnDistanceComplete) return;
  const float p = PingPongFraction(GameTime().time, targetTime);
  const Vec3 now = transform().position();
  const float x = Lerp(startPosition.x, startTarget.x, p);
  const float z = isHit ? now.z : Lerp(startPosition.z, startTarget.z, p);
  transform().position({x, now.y, z});
}

void ObstacleMovement::HitStep() {
  if (!isHit || !hasHitMovement) return;
  const float dz = movementDir.z;
  const float z = transform().position().z;
  // Checked before moving, so the run may overshoot by up to one step. Returning here ends the
  // sideways swing too; with dz = 0 it goes on without end.
  if ((dz > 0 && z > startPosition.z + dz) || (dz < 0 && z < startPosition.z + dz)) {
    isDistanceComplete = true;
    return;
  }
  const float step = GameTime().fixedDeltaTime;
  if (dz != 0) {
    const float sign = dz > 0 ? 1.0f : -1.0f;
    transform().position(transform().position() +
                         transform().forward() * (movementSpeedZ * step * sign));
  }
  if (movementDir.x != 0) {
    timer += step;
    // A one-way time of 0 or less has no swing: the object stays at its start x.
    const float p = movementTimeX > 0 ? PingPongFraction(timer, movementTimeX) : 0.0f;
    const Vec3 now = transform().position();
    transform().position({Lerp(startPosition.x, hitTarget.x, p), now.y, now.z});
  }
}

}  // namespace sr
