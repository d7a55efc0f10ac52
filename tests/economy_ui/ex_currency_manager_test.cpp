/*
 * Checks the currency manager on three sides: how an amount is written as text, how the counter
 * slides in and out, and how earning and spending change the stored amount and the counter
 * together. Apart from the text table, each test builds an EconomyScene on its own in-memory
 * store, and an amount or level it starts from is stored before the scene is built.
 */
#include "economy_ui/ex_currency_manager.h"

#include <gtest/gtest.h>

#include <limits>

#include "economy_scene.h"
#include "platform/storage/memory_settings_store.h"

namespace sr {
namespace {

using test::EconomyScene;

// The suffix is chosen from the raw amount and rounding comes after. 999.999 is below 1000, so it
// gets no K and then prints as 1000, while 999999 becomes 999.999 thousands and prints as 1000K.
// Whole results drop their decimals, others show two.
TEST(EX_CurrencyManager, MoneyToTextPicksTheScaleBeforeRounding) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const struct {
    float amount;
    const char* text;
  } cases[] = {
      {0, "0"},
      {12.5f, "12.50"},
      {1000, "1K"},
      {1500, "1.50K"},
      {1234567, "1.23M"},
      {-500, "-500"},
      {999.999f, "1000"},
      {999999, "1000K"},
      // Negative amounts never take a suffix; tiny ones round to a bare zero without a sign.
      {-1500, "-1500"},
      {0.004f, "0"},
      {-0.004f, "0"},
      {0.005f, "0.01"},
      {1e9f, "1B"},
      {2.5e12f, "2.50T"},
      {1e15f, "1aa"},
      {1e27f, "1ae"},
      // Past the last suffix the number grows instead of the suffix.
      {1e30f, "1000ae"},
      {1e33f, "1000000ae"},
      {std::numeric_limits<float>::max(), "340282300000ae"},
      {kInf, "Infinity"},
      {-kInf, "-Infinity"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(EX_CurrencyManager::MoneyToText(c.amount), c.text) << c.amount;
}

TEST(EX_CurrencyManager, FreshInstallShowsZeroAndTheCounterSlidesIn) {
  MemorySettingsStore store;
  EconomyScene scene(store);
  EX_CurrencyManager& currency = scene.currency();
  EXPECT_EQ(currency.MoneyText->text, "0");
  // The slide moves the parent of the text, between x 100 when hidden and x 0 when shown.
  Transform& panel = *currency.MoneyText->transform().parent();
  EXPECT_FLOAT_EQ(panel.localPosition().x, 100) << "the counter starts out of view";
  scene.Settle();
  EXPECT_FLOAT_EQ(panel.localPosition().x, 0);

  currency.CloseCurrency();
  scene.Settle();
  EXPECT_FLOAT_EQ(panel.localPosition().x, 100);
}

TEST(EX_CurrencyManager, EveryChangeRewritesTheStoreAndTheCounterTogether) {
  MemorySettingsStore store;
  store.SetFloat("Currency", 2000);
  EconomyScene scene(store);
  EX_CurrencyManager& currency = scene.currency();
  EXPECT_EQ(currency.MoneyText->text, "2K")
      << "the stored amount shows before the first frame ends";

  currency.SpendMoney(500);
  EXPECT_FLOAT_EQ(store.GetFloat("Currency"), 1500);
  EXPECT_EQ(currency.MoneyText->text, "1.50K");

  // The second argument multiplies the amount before it is banked: 1500 + 250 x 2 = 2000, with no
  // income upgrade bought to raise it.
  currency.EarnMoney(250, 2);
  EXPECT_FLOAT_EQ(store.GetFloat("Currency"), 2000);
  EXPECT_EQ(currency.MoneyText->text, "2K");

  // The banked amount never goes below zero: spending more than there is stores 0, once
  // reported, and the counter shows what was stored.
  LogCapture log;
  // 2000 - 2500 is the -500 of the counted message. The second call starts from the stored 0 and
  // comes to -2500, which that text does not match.
  currency.SpendMoney(2500);
  currency.SpendMoney(2500);
  EXPECT_EQ(currency.MoneyText->text, "0");
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(store.GetFloat("Currency", -1), 0);
  EXPECT_EQ(log.Count("settings key \"Currency\" is given -500, outside 0 to"), 1);
}

TEST(EX_CurrencyManager, BankingAppliesTheIncomeUpgradeAndRefreshesTheButtons) {
  MemorySettingsStore store;
  store.SetInt("IncIncomeLevel", 2);
  EconomyScene scene(store);
  EX_CurrencyManager& currency = scene.currency();
  // Two levels at an IncreaseAmount of 0.1 each, added to 1.
  EXPECT_FLOAT_EQ(currency.IncomeMultiplier(), 1.2f);

  // Nothing collected: nothing banked, and the Damage button (cost 100) stays blocked.
  currency.EarnMoney(currency.InGameMoney, 1);
  EXPECT_FLOAT_EQ(currency.Money(), 0);
  EXPECT_TRUE(scene.upgrade("Damage").DisableBtn->activeSelf());

  // Collected money adds up in InGameMoney and reaches the bank only through EarnMoney: (60 + 40)
  // x 1.2 = 120, enough for the Damage cost of 100.
  currency.EarnInGameMoney(60);
  currency.EarnInGameMoney(40);
  currency.EarnMoney(currency.InGameMoney, 1);
  EXPECT_FLOAT_EQ(currency.Money(), 120);
  EXPECT_EQ(currency.MoneyText->text, "120");
  EXPECT_FALSE(scene.upgrade("Damage").DisableBtn->activeSelf())
      << "buttons re-check affordability";
}

TEST(EX_CurrencyManager, WithoutAnIncomeUpgradeMoneyIsBankedAsEarnedAndTheGapReported) {
  MemorySettingsStore store;
  // Starts before the scene is built, so a report made during loading would count as well.
  LogCapture log;
  EconomyScene scene(store, R"({"EX_IncrementalManager": {"IncrementalList": []}})");
  scene.currency().EarnMoney(100, 1);
  EXPECT_FLOAT_EQ(scene.currency().Money(), 100);
  EXPECT_EQ(log.Count("no upgrade with the ID \"Income\""), 1);
}

}  // namespace
}  // namespace sr
