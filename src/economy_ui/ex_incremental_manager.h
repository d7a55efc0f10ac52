// The levelled upgrades bought between runs (income, damage, fire rate, range, evolution): loads
// their levels and next costs from the settings store, applies them to the level, keeps the buy
// buttons up to date and performs purchases. Other parts read levels through FindIncremental.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "framework/singleton.h"
#include "platform/core/math.h"
#include "platform/ui/text.h"

namespace sr {

class EX_IncrementalManager : public Singleton<EX_IncrementalManager> {
 public:
  struct Incremental {
    std::string ID;
    int level = 0;               // purchases so far, loaded from "Inc" + ID + "Level"
    float baseCost = 0;          // cost of the first purchase
    float currentCost = 0;       // cost of the next purchase, loaded from "Inc" + ID + "Cost"
    float expoRatio = 0;         // coefficient of the triangular term of the cost
    float increment = 0;         // coefficient of the linear term of the cost
    Ref<GameObject> EnabledBtn;  // the buy button; its parent pulses on purchase
    Ref<GameObject> DisableBtn;  // overlay marking the upgrade as not buyable
    Ref<GameObject> RwBtn;       // rewarded-purchase button
    Ref<Text> LevelText;
    Ref<Text> CostText;
    float IncreaseAmount = 0;  // effect per level, read by the part that uses the upgrade
    bool hasEvolve = false;
    int evolveRate = 0;  // levels per evolve step
    int maxLevel = 0;    // 0 or less: no maximum
  };

  // The strip of buy buttons shown before the run.
  Ref<GameObject> IncrementalButtons;
  // Display and search order.
  std::vector<Incremental> IncrementalList;
  Color EnabledCostTextColor{1, 1, 1, 1};
  Color DisabledCostTextColor{1, 1, 1, 1};

  // Loads after the spool stacks and dress stands have registered in their first-frame steps.
  [[nodiscard]] int ExecutionOrder() const override { return 100; }
  void OnFirstFrame() override;
  // Once the level is won, the level-complete panel shows the strip: it is made live again.
  void OnFrame() override;

  // The first upgrade with this ID, or null.
  [[nodiscard]] Incremental* FindIncremental(std::string_view ID);
  // Reads every level and cost from the store, applies them to the level, refreshes the buttons.
  void LoadIncrementals();
  // Level and cost captions, and the buyable or blocked look of every upgrade.
  void SetIncrementalButtons();
  // Cost of the purchase after level L: baseCost + increment x L + expoRatio x L(L+1)/2, with
  // L(L+1) wrapping as a 32-bit int product.
  [[nodiscard]] static float FindNextCost(const Incremental& inc);
  // Logs "Evolve" when `inc` is "Income" at level 0 or at a multiple of a non-zero evolveRate.
  void CheckEvolve(const Incremental& inc);
  // Takes the cost from the banked money (not checking it: the overlay blocks the button), raises
  // the level, stores level and next cost, applies the damage or evolution effect at once.
  void BuyIncremental(const std::string& ID);
  // The same purchase without money and without the immediate damage or evolution effect (it
  // follows at the next load).
  void BuyIncrementalRW(const std::string& ID);
  void DisabledHaptic();
  // Slide the strip up (world y to 0, 0.4 s, out-back) or down (to -200, in-back, then hidden).
  void ShowIncrementalButtons();
  void CloseIncrementalButtons();

  // Spool level of the damage upgrade: ceil(DPManager.BaseDamage + 0.5 x level).
  [[nodiscard]] static int SpoolLevel(int damageLevel);
  // (fashion level, fashion score) loaded from the evolution level: 2L / rate and 2L mod rate,
  // or (0, 2L) when the rate is 0.
  [[nodiscard]] static std::pair<int, int> FashionScoreOf(int evolutionLevel, int evolveRate);

  bool CallOperation(std::string_view name, const OpArg& arg) override;

 private:
  // What both kinds of purchase share first: find, pulse, haptic, level up and store. Null when
  // the ID is unknown.
  Incremental* BeginPurchase(const std::string& ID, bool takeMoney);
  // What both share last: next cost stored, evolve check, button refresh.
  void EndPurchase(Incremental& inc);
  void ShowBlockedLook(Incremental& inc);

  // Effects of the upgrades on the level's elements: stacks, spool gates, fashion bar, stands, rig.
  void ApplyDamageLevel(int n);
  void ApplySpoolGateTexts(int n);
  void ApplyFashionScore(int fashionLevel, int fashionScore);
  void AddEvolutionFashionScore();
  void LoadDressStands();
  void ApplySpoolsDamage();
};

}  // namespace sr
