/*
 * Relays damage from the hit volume to the DressCollectable found among its parents at creation;
 * without one the hit is dropped.
 */
#include "fashion/dress_collectable_trigger.h"

#include "fashion/dress_collectable.h"
#include "platform/core/content_checks.h"
#include "platform/core/game_object.h"

namespace sr {

void DressCollectableTrigger::OnCreated() {
  _collectibleDress = gameObject().GetInParent<DressCollectable>();
}

void DressCollectableTrigger::Hit(float damage) {
  if (Require(_collectibleDress, *this, "_collectibleDress")) _collectibleDress->Hit(damage);
}

}  // namespace sr
