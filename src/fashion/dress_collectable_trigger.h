// The hit volume of a dress stand: what rope shots strike; it passes their damage to the stand.
#pragma once

#include "framework/i_damageable.h"
#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace sr {

class DressCollectable;

class DressCollectableTrigger : public Behaviour, public IDamageable {
 public:
  // The stand among its parents; found at creation.
  Ref<DressCollectable> _collectibleDress;

  void Hit(float damage) override;
  void OnCreated() override;
};

}  // namespace sr
