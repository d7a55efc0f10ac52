// The part of a spool stack that rope shots meet: a child object with its own collider that
// passes every hit on to the CollectibleSpools among its parents. The runner meets the stack's
// own collider instead.
#pragma once

#include "framework/i_damageable.h"
#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace sr {

class CollectibleSpools;

class CollectableSpoolTrigger : public Behaviour, public IDamageable {
 public:
  // Found among the parents on creation.
  Ref<CollectibleSpools> _collectibleSpools;

  void Hit(float damage) override;

  void OnCreated() override;
};

}  // namespace sr
