// On the level-complete panel, before its money is banked: marks each upgrade card that the
// money about to be banked will pay for, and says so over the strip; on the upgrade manager's
// object, so the shop a player sees
// there is not all out of reach. Reads the currency, the upgrades and the panel; changes none of
// them (the cards become buyable when the rules bank the money).
#pragma once

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace sr {

class EX_CurrencyManager;
class EX_UIManager;
class GameObject;

class ShopPreview : public Behaviour {
 public:
  std::vector<Ref<GameObject>> badges;  // one per upgrade, in the strip's order
  Ref<GameObject> caption;              // over the strip while any badge shows

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  Ref<EX_UIManager> _hud;
  Ref<EX_CurrencyManager> _currency;
};

}  // namespace sr
