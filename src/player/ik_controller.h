// Pins the character's hands and feet to target points and turns its head toward a look target
// during the animator's inverse-kinematics pass, while the character rig keeps it active.
#pragma once

#include <array>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace sr {

class Animator;

class IKController : public Behaviour {
 public:
  Ref<Animator> animator;
  bool ikActive = false;
  // Position and rotation weight of every limb goal.
  float weight = 0;
  Ref<Transform> lookObj;
  // [0] right hand (the muzzle point of the rope shots), [1] left hand; an empty entry leaves
  // that limb to the animation.
  std::array<Ref<Transform>, 2> hands;
  // [0] right foot, [1] left foot.
  std::array<Ref<Transform>, 2> feets;

  void OnFirstFrame() override;
  void OnIKPass(int layer) override;
};

}  // namespace sr
