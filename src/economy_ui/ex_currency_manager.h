// The game's one currency: banked money kept in the settings store under "Currency", the money
// collected during the level, the sliding money counter, and the short money texts of every label.
#pragma once

#include <string>

#include "framework/singleton.h"
#include "platform/ui/text.h"

namespace sr {

class EX_CurrencyManager : public Singleton<EX_CurrencyManager> {
 public:
  // Collected in this level and not yet banked; the runner adds to it directly.
  float InGameMoney = 0;
  // The banked-money counter; its parent is the panel that slides in and out.
  Ref<Text> MoneyText;

  // Banked money: the float stored under "Currency" (0 when absent).
  [[nodiscard]] float Money() const;
  // Stores the value under "Currency" and shows it on the counter in the same step.
  void Money(float value);
  // 1 + IncreaseAmount x level of the "Income" upgrade.
  [[nodiscard]] float IncomeMultiplier() const;

  // Banks value x finMultiplier x IncomeMultiplier, then refreshes the upgrade buttons.
  void EarnMoney(float value, float finMultiplier);
  void EarnInGameMoney(float value) { InGameMoney += value; }
  void SpendMoney(float value) { Money(Money() - value); }

  // Short text with a scale suffix: 1500 -> "1.50K", 1000 -> "1K", 999999 -> "1000K". From 1e30 up
  // the last suffix "ae" stays and the number grows ("1000ae"); NaN and infinities give "NaN",
  // "Infinity" and "-Infinity".
  [[nodiscard]] static std::string MoneyToText(float value);

  // Slide the counter panel in (local x to 0) or out (local x to 100), 0.25 s, ease in-back.
  void ShowCurrency();
  void CloseCurrency();

  void OnFirstFrame() override;
  bool CallOperation(std::string_view name, const OpArg& arg) override;

 private:
  void SlideCounter(float x);
};

}  // namespace sr
