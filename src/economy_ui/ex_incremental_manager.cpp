/*
 * Keeps a list of upgrades whose levels and prices live in the settings store, and pushes their
 * effects onto the level's spools, gates, fashion bar, stands and player rig. The first frame
 * loads the stored values into the list, applies them and slides the strip of buttons up. A
 * purchase runs between a shared beginning, which raises and stores the level, and a shared end,
 * which prices the next level from the raised one and redraws the buttons. The in-memory list and
 * the store are changed together, so the button captions can be drawn from the list alone.
 */
#include "economy_ui/ex_incremental_manager.h"

#include <cstdint>

#include "economy_ui/ex_currency_manager.h"
#include "fashion/dress_collectable.h"
#include "fashion/fashion_bar_controller.h"
#include "framework/dp_manager.h"
#include "framework/ex_game_manager.h"
#include "framework/stored_keys.h"
#include "platform/core/content_checks.h"
#include "platform/core/log.h"
#include "platform/services/haptics_service.h"
#include "platform/storage/settings_store.h"
#include "platform/text/number_format.h"
#include "platform/tween/tween_engine.h"
#include "player/character_controller.h"
#include "player/player_controller.h"
#include "track/collectible_spools.h"
#include "track/spool_gate_controller.h"
#include "track/stat_ids.h"

namespace sr {

namespace {

// The upgrade's ID is part of the key, so changing an ID in the list makes that upgrade read as
// never bought: level 0 at its base cost.
StoredKey::Made LevelKey(const std::string& id) {
  return stored::kUpgradeLevel.For(id);
}
StoredKey::Made CostKey(const std::string& id) {
  return stored::kUpgradeCost.For(id);
}

// Level counters are 32-bit ints that wrap as unchecked 32-bit arithmetic does.
int WrappingAdd(int a, int b) {
  // Signed overflow is undefined in C++, so the sum is taken unsigned: 2147483647 + 1 gives
  // -2147483648.
  return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
int WrappingMul(int a, int b) {
  return static_cast<int>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

void SetActive(const Ref<GameObject>& object, bool on) {
  if (object) object->SetActive(on);
}

// The level's game manager, which holds the registries of the level's elements. A scene without
// one has no registered elements, so none is made here.
EX_GameManager* LevelGame() {
  return CurrentScene().FindFirstActive<EX_GameManager>();
}

}  // namespace

// Loading comes first so that the captions and overlays are already right when the strip slides
// up.
void EX_IncrementalManager::OnFirstFrame() {
  LoadIncrementals();
  ShowIncrementalButtons();
}

void EX_IncrementalManager::OnFrame() {
  // The strip closed when the run started (its slide-down hides it); the level-complete panel
  // slides it in again, so it must be shown, up and current for its buy buttons to work there.
  const EX_GameManager* game = LevelGame();
  if (!game || game->state != EX_GameManager::STATE::Win || !IncrementalButtons ||
      IncrementalButtons->activeSelf())
    return;
  // The slide only moves the strip and does not activate it, so it is activated here. That also
  // makes the check above fail on later frames, so the slide is not restarted each frame.
  IncrementalButtons->SetActive(true);
  ShowIncrementalButtons();
  SetIncrementalButtons();
}

EX_IncrementalManager::Incremental* EX_IncrementalManager::FindIncremental(std::string_view ID) {
  for (Incremental& inc : IncrementalList)
    if (inc.ID == ID) return &inc;
  // The pointer returned above points into IncrementalList itself, so it must not be kept across a
  // change to the size of that list.
  return nullptr;
}

int EX_IncrementalManager::SpoolLevel(int damageLevel) {
  const DPManager* dp = DPManager::Instance();
  const float base = dp ? dp->BaseDamage : 1.0f;
  // Half steps are rounded up, so with a base of 1 the levels 0, 1, 2 and 3 give 1, 2, 2 and 3.
  return SaturatingCeilToInt(base + 0.5f * static_cast<float>(damageLevel));
}

std::pair<int, int> EX_IncrementalManager::FashionScoreOf(int evolutionLevel, int evolveRate) {
  // Each evolution level is worth two points. At level 7 with a rate of 4, the 14 points become
  // fashion level 3 with a score of 2.
  const int e = WrappingMul(2, evolutionLevel);
  if (evolveRate == 0) return {0, e};
  // In 64 bits so that the one overflowing quotient (INT_MIN / -1) wraps instead of trapping.
  const std::int64_t q = static_cast<std::int64_t>(e) / evolveRate;
  return {static_cast<int>(static_cast<std::uint32_t>(q)),
          static_cast<int>(static_cast<std::int64_t>(e) % evolveRate)};
}

void EX_IncrementalManager::LoadIncrementals() {
  SettingsStore& store = Settings();
  for (Incremental& inc : IncrementalList) {
    inc.level = stored::kUpgradeLevel.ReadInt(store, 0, LevelKey(inc.ID));
    // An upgrade with no stored cost falls back to its base cost, the price of a first purchase.
    inc.currentCost = stored::kUpgradeCost.ReadFloat(store, inc.baseCost, CostKey(inc.ID));
    if (inc.ID == ids::kDamage) {
      const int n = SpoolLevel(inc.level);
      ApplyDamageLevel(n);
      ApplySpoolGateTexts(n);
    } else if (inc.ID == ids::kEvolution) {
      const auto [fashionLevel, fashionScore] = FashionScoreOf(inc.level, inc.evolveRate);
      ApplyFashionScore(fashionLevel, fashionScore);
      LoadDressStands();
    }
  }
  // Done once after the loop, when the whole list holds its loaded levels.
  ApplySpoolsDamage();
  SetIncrementalButtons();
}

// Shared by upgrades that are too expensive and those at their maximum. The rewarded button
// appears only while its stored flag is exactly 1; an absent flag counts as 0.
void EX_IncrementalManager::ShowBlockedLook(Incremental& inc) {
  SetActive(inc.RwBtn, Settings().GetInt(stored::kShowRw.key, 0) == 1);
  SetActive(inc.DisableBtn, true);
  if (inc.CostText) inc.CostText->color = DisabledCostTextColor;
}

void EX_IncrementalManager::SetIncrementalButtons() {
  const EX_CurrencyManager* currency = EX_CurrencyManager::Instance();
  // Without a currency manager the balance counts as 0, so an upgrade with a cost above 0 looks
  // blocked.
  const float money = currency ? currency->Money() : 0;
  for (std::size_t i = 0; i < IncrementalList.size(); ++i) {
    Incremental& inc = IncrementalList[i];
    const bool hasLevelText = static_cast<bool>(inc.LevelText);
    const bool hasCostText = static_cast<bool>(inc.CostText);
    if (!hasLevelText || !hasCostText || !inc.EnabledBtn || !inc.DisableBtn || !inc.RwBtn) {
      // Missing references are reported once each; the steps that need them are skipped.
      const std::string where = "IncrementalList[" + std::to_string(i) + "] (" + inc.ID + ").";
      Require(inc.LevelText, *this, where + "LevelText");
      Require(inc.CostText, *this, where + "CostText");
      Require(inc.EnabledBtn, *this, where + "EnabledBtn");
      Require(inc.DisableBtn, *this, where + "DisableBtn");
      Require(inc.RwBtn, *this, where + "RwBtn");
    }
    // The caption counts from one: an upgrade never bought shows "Lv 1".
    if (hasLevelText) inc.LevelText->text = "Lv " + FormatInt(WrappingAdd(inc.level, 1));
    if (hasCostText) inc.CostText->text = EX_CurrencyManager::MoneyToText(inc.currentCost);
    if (inc.maxLevel <= 0 || inc.level < inc.maxLevel) {
      // The comparison is strict, so a balance exactly equal to the cost leaves the button
      // buyable.
      if (money < inc.currentCost) {
        ShowBlockedLook(inc);
      } else {
        SetActive(inc.RwBtn, false);
        SetActive(inc.DisableBtn, false);
        if (hasCostText) inc.CostText->color = EnabledCostTextColor;
      }
    } else {
      if (hasLevelText) inc.LevelText->text = "Lv Max";
      ShowBlockedLook(inc);
    }
  }
}

// Expects the level to be raised already. With baseCost 100, increment 50, expoRatio 10 and level
// 2, the triangle product is 6 and the cost is 100 + 100 + 30 = 230. The product first wraps at
// level 46341.
float EX_IncrementalManager::FindNextCost(const Incremental& inc) {
  const int L = inc.level;
  const int triangle = WrappingMul(L, WrappingAdd(L, 1));
  return inc.baseCost + inc.increment * static_cast<float>(L) +
         inc.expoRatio * (static_cast<float>(triangle) / 2.0f);
}

void EX_IncrementalManager::CheckEvolve(const Incremental& inc) {
  if (inc.ID != ids::kIncome) return;
  // The zero test must stand before the remainder, which would otherwise divide by zero. With a
  // rate of 5, levels 0, 5 and 10 pass. The 64-bit operand keeps the smallest int with a rate of
  // -1 from overflowing.
  const bool step = inc.level == 0 || (inc.evolveRate != 0 &&
                                       static_cast<std::int64_t>(inc.level) % inc.evolveRate == 0);
  if (step) LogInfo("Evolve");
}

// Both kinds of purchase start here, and a null result means nothing was charged, raised or
// stored. The caller must go on to EndPurchase, since until then currentCost is still the price
// just paid.
EX_IncrementalManager::Incremental* EX_IncrementalManager::BeginPurchase(const std::string& ID,
                                                                         bool takeMoney) {
  Incremental* inc = FindIncremental(ID);
  if (!inc) {
    LogError(OwnerLabel(*this) + ": no upgrade with the ID \"" + ID + "\" to buy");
    return nullptr;
  }
  if (takeMoney) {
    if (EX_CurrencyManager* currency = EX_CurrencyManager::Instance()) {
      // A click that reaches the button under its blocked overlay buys nothing.
      if (currency->Money() < inc->currentCost) return nullptr;
      currency->Money(currency->Money() - inc->currentCost);
    }
  }
  if (inc->EnabledBtn) {
    if (Transform* pulse = inc->EnabledBtn->transform().parent()) {
      // Completes a pulse still running from a quick earlier click, because the new one is
      // relative to the scale it starts from.
      Tweens().FinishTweensOf(*pulse);
      Tweens().ScaleTo(*pulse, 0.015f, 0.1f).ByOffset().Repeat(2, LoopMode::Yoyo);
    }
  }
  Haptics().Play(HapticPreset::MediumImpact);
  inc->level = WrappingAdd(inc->level, 1);
  stored::kUpgradeLevel.WriteInt(inc->level, LevelKey(inc->ID));
  return inc;
}

// The new cost has to be in place before the refresh, which compares it with the remaining money.
void EX_IncrementalManager::EndPurchase(Incremental& inc) {
  inc.currentCost = FindNextCost(inc);
  stored::kUpgradeCost.WriteFloat(inc.currentCost, CostKey(inc.ID));
  if (inc.hasEvolve) CheckEvolve(inc);
  SetIncrementalButtons();
}

void EX_IncrementalManager::BuyIncremental(const std::string& ID) {
  // The money, the level and the next cost are stored in one commit.
  SettingsStore::Batch purchase(Settings());
  Incremental* inc = BeginPurchase(ID, true);
  if (!inc) return;
  if (inc->ID == ids::kDamage) {
    // Uses the level that BeginPurchase has just raised, so the stacks change at once instead of
    // at the next load.
    ApplyDamageLevel(SpoolLevel(inc->level));
    ApplySpoolsDamage();
  }
  if (inc->ID == ids::kEvolution) AddEvolutionFashionScore();
  EndPurchase(*inc);
}

void EX_IncrementalManager::BuyIncrementalRW(const std::string& ID) {
  SettingsStore::Batch purchase(Settings());
  if (Incremental* inc = BeginPurchase(ID, false)) EndPurchase(*inc);
}

void EX_IncrementalManager::DisabledHaptic() {
  Haptics().PlayConstant(0.2f, 0.25f, 0.2f);
}

void EX_IncrementalManager::ShowIncrementalButtons() {
  if (!Require(IncrementalButtons, *this, "IncrementalButtons")) return;
  Tweens().MoveY(IncrementalButtons->transform(), 0, 0.4f).WithEase(Ease::OutBack);
}

void EX_IncrementalManager::CloseIncrementalButtons() {
  if (!Require(IncrementalButtons, *this, "IncrementalButtons")) return;
  // The callback holds its own reference to the strip rather than this manager, and tests it again
  // because the strip may be gone when the slide ends.
  const Ref<GameObject> strip = IncrementalButtons;
  Tweens().MoveY(strip->transform(), -200, 0.4f).WithEase(Ease::InBack).OnDone([strip] {
    if (strip) strip->SetActive(false);
  });
}

// Takes the result of SpoolLevel, not the raw upgrade level. Only stacks already registered with
// the game manager are reached.
void EX_IncrementalManager::ApplyDamageLevel(int n) {
  EX_GameManager* game = LevelGame();
  if (!game) return;
  for (const Ref<CollectibleSpools>& stack : game->collectibleSpoolsList)
    if (stack) stack->SetLevel(n);
}

void EX_IncrementalManager::ApplySpoolGateTexts(int n) {
  // Gates are searched for in the scene rather than read from a list on the game manager.
  RecycledVector<SpoolGateController*> gates;
  CurrentScene().FindAll(gates);
  for (SpoolGateController* gate : gates) gate->SetSpoolText(static_cast<float>(n));
}

void EX_IncrementalManager::ApplyFashionScore(int fashionLevel, int fashionScore) {
  EX_GameManager* game = LevelGame();
  if (!game || !Require(game->fashionBarController, *game, "fashionBarController")) return;
  game->fashionBarController->LoadFashionScore(fashionLevel, fashionScore);
}

void EX_IncrementalManager::AddEvolutionFashionScore() {
  EX_GameManager* game = LevelGame();
  if (!game || !Require(game->fashionBarController, *game, "fashionBarController")) return;
  // Adds the same two points per level that FashionScoreOf counts, so the running score agrees
  // with what the next load computes.
  game->fashionBarController->IncreaseFashionScore(2, 0);
}

void EX_IncrementalManager::LoadDressStands() {
  EX_GameManager* game = LevelGame();
  if (!game) return;
  for (const Ref<DressCollectable>& stand : game->dressCollectableList)
    if (stand) stand->Load();
}

void EX_IncrementalManager::ApplySpoolsDamage() {
  EX_GameManager* game = LevelGame();
  if (!game || !Require(game->player, *game, "player")) return;
  if (auto* rig = game->player->gameObject().GetInChildren<CharacterController>())
    rig->SetSpoolsDamage();
}

// Callers find these operations by the quoted names, so a renamed method must keep its string or
// those calls no longer match.
const OperationTable<EX_IncrementalManager> kEX_IncrementalManagerOperations{
    {"BuyIncremental", &EX_IncrementalManager::BuyIncremental},
    {"BuyIncrementalRW", &EX_IncrementalManager::BuyIncrementalRW},
    {"DisabledHaptic", &EX_IncrementalManager::DisabledHaptic},
    {"SetIncrementalButtons", &EX_IncrementalManager::SetIncrementalButtons},
    {"ShowIncrementalButtons", &EX_IncrementalManager::ShowIncrementalButtons},
    {"CloseIncrementalButtons", &EX_IncrementalManager::CloseIncrementalButtons}};

bool EX_IncrementalManager::CallOperation(std::string_view name, const OpArg& arg) {
  return kEX_IncrementalManagerOperations.Call(*this, name, arg);
}

}  // namespace sr
