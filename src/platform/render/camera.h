// A view into the scene that the host renders from. Main() is the camera game code means by "the
// camera" (look-at labels, the audio listener of the sound toggle).
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace sr {

class Camera : public Behaviour {
 public:
  float fieldOfView = 60;  // vertical, degrees
  // What the camera frames (the runner): hosts hide world labels the subject has already passed.
  Ref<Transform> subject;

  // The first active and enabled camera on an object tagged "MainCamera", else the first active
  // and enabled camera, in the order they became active; null when there is none. Only cameras of
  // the current engine's scene count.
  [[nodiscard]] static Camera* Main();

  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace sr
