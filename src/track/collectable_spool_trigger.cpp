/*
 * Finds the owning stack once on creation and forwards hits to it unchanged, so all stamina
 * handling stays in CollectibleSpools.
 */
#include "track/collectable_spool_trigger.h"

#include "platform/core/content_checks.h"
#include "platform/core/game_object.h"
#include "track/collectible_spools.h"

namespace sr {

void CollectableSpoolTrigger::OnCreated() {
  _collectibleSpools = gameObject().GetInParent<CollectibleSpools>();
}

void CollectableSpoolTrigger::Hit(float damage) {
  if (Require(_collectibleSpools, *this, "_collectibleSpools")) _collectibleSpools->Hit(damage);
}

}  // namespace sr
