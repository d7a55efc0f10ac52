#include "economy_ui/shop_preview.h"

#include "economy_ui/ex_currency_manager.h"
#include "economy_ui/ex_incremental_manager.h"
#include "economy_ui/ex_ui_manager.h"
#include "platform/core/game_object.h"

namespace sr {

namespace {

void Switch(const Ref<GameObject>& object, bool on) {
  if (object && object->activeSelf() != on) object->SetActive(on);
}

}  // namespace

void ShopPreview::OnFrame() {
  const EX_UIManager* hud = EX_UIManager::Instance();
  const EX_CurrencyManager* currency = EX_CurrencyManager::Instance();
  const EX_IncrementalManager* upgrades = EX_IncrementalManager::Instance();
  // Pending: the panel is up and its reward (shown once the money is banked) is not.
  const bool pending = hud && currency && upgrades && hud->levelCompletePanel &&
                       hud->levelCompletePanel->activeInHierarchy() &&
                       !(hud->reward && hud->reward->activeSelf());
  bool any = false;
  for (std::size_t i = 0; i < badges.size(); ++i) {
    bool soon = false;
    if (pending && i < upgrades->IncrementalList.size()) {
      const float money = currency->Money();
      const float banked = money + currency->InGameMoney * currency->IncomeMultiplier();
      const float cost = upgrades->IncrementalList[i].currentCost;
      soon = cost > money && cost <= banked;
    }
    Switch(badges[i], soon);
    any = any || soon;
  }
  Switch(caption, any);
}

}  // namespace sr
