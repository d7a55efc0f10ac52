#include "economy_ui/shop_preview.h"

#include "economy_ui/ex_currency_manager.h"
#include "economy_ui/ex_incremental_manager.h"
#include "economy_ui/ex_ui_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace sr {

namespace {

void Switch(const Ref<GameObject>& object, bool on) {
  if (object && object->activeSelf() != on) object->SetActive(on);
}

}  // namespace

// Looked up once, never made: a scene without a HUD or a currency has no panel to preview on.
void ShopPreview::OnFirstFrame() {
  _hud = CurrentScene().FindFirstActive<EX_UIManager>();
  _currency = CurrentScene().FindFirstActive<EX_CurrencyManager>();
}

void ShopPreview::OnFrame() {
  const EX_UIManager* hud = _hud.get();
  const EX_CurrencyManager* currency = _currency.get();
  const EX_IncrementalManager* upgrades = gameObject().Get<EX_IncrementalManager>();
  // Pending: the panel is up and its reward (shown once the money is banked) is not.
  const bool pending = hud && currency && upgrades && hud->levelCompletePanel &&
                       hud->levelCompletePanel->activeInHierarchy() &&
                       !(hud->reward && hud->reward->activeSelf());
  const float money = pending ? currency->Money() : 0;
  const float banked =
      pending ? money + currency->InGameMoney * currency->IncomeMultiplier() : 0;
  bool any = false;
  for (std::size_t i = 0; i < badges.size(); ++i) {
    bool soon = false;
    if (pending && i < upgrades->IncrementalList.size()) {
      const float cost = upgrades->IncrementalList[i].currentCost;
      soon = cost > money && cost <= banked;
    }
    Switch(badges[i], soon);
    any = any || soon;
  }
  Switch(caption, any);
}

}  // namespace sr
