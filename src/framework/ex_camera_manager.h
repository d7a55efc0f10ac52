// The camera rig: a parent that chases the runner every physics step, and the camera as its
// child, tweened between three framing markers and shaken on impacts.
#pragma once

#include <vector>

#include "framework/singleton.h"

namespace sr {

class EX_CameraManager : public Singleton<EX_CameraManager> {
 public:
  enum class CameraState : std::int32_t { Idle = 0, Run = 1, Finish = 2 };

  CameraState currentCameraState = CameraState::Idle;
  bool canFollow = true;
  Ref<Transform> CameraParent;
  Ref<Transform> Camera;
  Ref<Transform> target;
  float smoothedSpeed = 0.35f;
  std::vector<Ref<Transform>> CameraPositions;

  void OnPhysicsStep() override;
  void ChangeCamState(CameraState state, float time);
  void CamShake(float duration, float strength, int vibrato, int randomness);
};

// Chases a target every physics step, closing a fixed fraction of the gap.
class CameraFollow : public Behaviour {
 public:
  Ref<Transform> target;
  float smoothedSpeed = 0.125f;
  void OnPhysicsStep() override;
};

// Turns its object to face along the main camera's view, after all frame steps.
class LookAtCamera : public Behaviour {
 public:
  enum class LookAtType : std::int32_t { forward = 0, right = 1, left = 2, up = 3 };
  LookAtType _lookAtType = LookAtType::forward;
  void OnAfterFrame() override;
};

}  // namespace sr
