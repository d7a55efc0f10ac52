// The trigger volume in front of a phase station's rope area: the runner touching it slows the
// run for the phase and starts the station's spool transfer 0.2 s later. Fires once.
#pragma once

#include "framework/i_interactable.h"
#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace sr {

class Collider;

class RopeAreaTrigger : public Behaviour, public IInteractable {
 public:
  // The collider on the same object; found at creation.
  Ref<Collider> _collider;

  void OnCreated() override;
  // Switches the volume off, raises OnPlayerEnterPhase and runs the station's first transfer
  // pass 0.2 s later.
  void Interact() override;
};

}  // namespace sr
