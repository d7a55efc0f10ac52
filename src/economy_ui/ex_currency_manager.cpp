#include "economy_ui/ex_currency_manager.h"

#include <cmath>

#include "economy_ui/ex_incremental_manager.h"
#include "framework/stored_keys.h"
#include "platform/core/content_checks.h"
#include "platform/storage/settings_store.h"
#include "platform/text/number_format.h"
#include "platform/tween/tween_engine.h"
#include "track/stat_ids.h"

namespace sr {

float EX_CurrencyManager::Money() const {
  return stored::kCurrency.ReadFloat(0);
}

void EX_CurrencyManager::Money(float value) {
  // The store keeps the amount within its range (never below 0); the counter shows what it kept.
  const float kept = stored::kCurrency.WriteFloat(value);
  if (Require(MoneyText, *this, "MoneyText")) MoneyText->text = MoneyToText(kept);
}

float EX_CurrencyManager::IncomeMultiplier() const {
  EX_IncrementalManager* upgrades = EX_IncrementalManager::Instance();
  const EX_IncrementalManager::Incremental* income =
      upgrades ? upgrades->FindIncremental(ids::kIncome) : nullptr;
  if (!income) {
    // The upgrade list must carry "Income"; without it money is banked as earned.
    if (upgrades)
      ReportContentError(*upgrades, "IncrementalList", "no upgrade with the ID \"Income\"");
    return 1;
  }
  return 1 + income->IncreaseAmount * static_cast<float>(income->level);
}

void EX_CurrencyManager::EarnMoney(float value, float finMultiplier) {
  Money(Money() + IncomeMultiplier() * value * finMultiplier);
  if (EX_IncrementalManager* upgrades = EX_IncrementalManager::Instance())
    upgrades->SetIncrementalButtons();
}

// Climbs in steps of three powers of ten, then divides. For 1500 the climb stops at power 3,
// giving "1.50" and suffix index 1, "K". The suffix is chosen before rounding, so 999999 becomes
// 999.999, rounds to "1000.00" and shows as "1000K".
std::string EX_CurrencyManager::MoneyToText(float value) {
  static constexpr const char* kSuffixes[] = {"", "K", "M", "B", "T", "aa", "ab", "ac", "ad", "ae"};
  constexpr int kLastPower = 27;
  if (std::isinf(value)) return FormatFixed(value, 2);
  // Each step is a power of ten rounded to single precision, as the amounts are floats. The climb
  // stops at the last suffix, so larger amounts show a larger number before "ae".
  int power = 0;
  while (power < kLastPower && value >= static_cast<float>(std::pow(10.0, power + 3))) power += 3;
  std::string text = FormatFixed(value / static_cast<float>(std::pow(10.0, power)), 2);
  // Drops the decimals only when both are zero: "1.00" becomes "1" while "1.50" stays. Either
  // separator is accepted.
  const std::size_t n = text.size();
  if (n >= 3 && text[n - 1] == '0' && text[n - 2] == '0' &&
      (text[n - 3] == '.' || text[n - 3] == ','))
    text.resize(n - 3);
  return text + kSuffixes[power / 3];
}

void EX_CurrencyManager::SlideCounter(float x) {
  if (!Require(MoneyText, *this, "MoneyText")) return;
  Transform* panel = MoneyText->transform().parent();
  if (!panel) {
    ReportContentError(*this, "MoneyText", "MoneyText has no parent panel to slide");
    return;
  }
  // The parent moves rather than the text, so everything on the panel slides together.
  Tweens().MoveLocalX(*panel, x, 0.25f).WithEase(Ease::InBack);
}

void EX_CurrencyManager::ShowCurrency() {
  SlideCounter(0);
}

void EX_CurrencyManager::CloseCurrency() {
  SlideCounter(100);
}

void EX_CurrencyManager::OnFirstFrame() {
  ShowCurrency();
  // Writing the stored amount back to itself is what fills the counter text at the start.
  Money(Money());
}

const OperationTable<EX_CurrencyManager> kEX_CurrencyManagerOperations{
    {"ShowCurrency", &EX_CurrencyManager::ShowCurrency},
    {"CloseCurrency", &EX_CurrencyManager::CloseCurrency},
    {"EarnInGameMoney", &EX_CurrencyManager::EarnInGameMoney},
    {"SpendMoney", &EX_CurrencyManager::SpendMoney}};

bool EX_CurrencyManager::CallOperation(std::string_view name, const OpArg& arg) {
  return kEX_CurrencyManagerOperations.Call(*this, name, arg);
}

}  // namespace sr
