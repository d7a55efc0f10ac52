/*
 * Moves the camera rig in two layers. The parent closes part of the gap to its target each physics
 * step, while framing changes and shakes are tweens of the camera's own local pose, so the chase
 * and the framing do not overwrite each other. CameraFollow reuses the same chase for its own
 * object.
 */
#include "framework/ex_camera_manager.h"

#include "platform/core/content_checks.h"
#include "platform/render/camera.h"
#include "platform/tween/tween_engine.h"

namespace sr {

namespace {
// Per physics step, not scaled by the step time.
void Chase(Transform& self, const Transform& target, float smoothedSpeed) {
  // With a factor of 0.35 a gap of 10 shrinks to 6.5, then to 4.225. The clamp keeps a factor
  // above 1 from overshooting.
  const float t = Clamp01(smoothedSpeed);
  const Vec3 p = self.position();
  self.position(p + (target.position() - p) * t);
}
}  // namespace

void EX_CameraManager::OnPhysicsStep() {
  if (!canFollow) return;
  if (!Require(CameraParent, *this, "CameraParent") || !Require(target, *this, "target")) return;
  Chase(*CameraParent, *target, smoothedSpeed);
}

void EX_CameraManager::ChangeCamState(CameraState state, float time) {
  currentCameraState = state;
  if (!Require(Camera, *this, "Camera")) return;
  const Ref<Transform>& marker =
      At(CameraPositions, static_cast<int>(state), *this, "CameraPositions");
  if (!Require(marker, *this, "CameraPositions")) return;
  Tweens().MoveLocal(*Camera, marker->localPosition(), time);
  Tweens().TurnLocalTo(*Camera, marker->localEulerAngles(), time);
}

void EX_CameraManager::CamShake(float duration, float strength, int vibrato, int randomness) {
  if (!Require(Camera, *this, "Camera")) return;
  // Ends running tweens first, so the shake starts from a finished pose and not from the middle of
  // a move.
  Tweens().FinishTweensOf(*Camera, Callbacks::Skip);
  Tweens().ShakeLocalPosition(*Camera, duration, Vec3(strength), vibrato,
                              static_cast<float>(randomness), true);
}

void CameraFollow::OnPhysicsStep() {
  if (!Require(target, *this, "target")) return;
  Chase(transform(), *target, smoothedSpeed);
}

void LookAtCamera::OnAfterFrame() {
  switch (_lookAtType) {
    case LookAtType::forward:
      // Copies the camera's view direction instead of aiming at its position, so such objects all
      // face the same way wherever they stand.
      if (const Camera* cam = Camera::Main()) transform().forward(cam->transform().forward());
      break;
    case LookAtType::right:
      if (const Camera* cam = Camera::Main()) transform().right(cam->transform().forward());
      break;
    case LookAtType::left:
      if (const Camera* cam = Camera::Main()) transform().right(-cam->transform().forward());
      break;
    case LookAtType::up:
      transform().forward({0, -1, 0});
      break;
  }
}

}  // namespace sr
