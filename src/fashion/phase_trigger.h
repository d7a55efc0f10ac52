// The trigger volume at a phase station's progress door: the runner touching it opens the door
// and credits the fashion bar; rope shots that strike it are spent without effect. Fires once.
#pragma once

#include "framework/i_damageable.h"
#include "framework/i_interactable.h"
#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace sr {

class Collider;

class PhaseTrigger : public Behaviour, public IInteractable, public IDamageable {
 public:
  // The collider on the same object; found at creation.
  Ref<Collider> _collider;

  void OnCreated() override;
  // Switches the volume off and hands over to the station's Interact.
  void Interact() override;
  void Hit(float /*damage*/) override {}
};

}  // namespace sr
