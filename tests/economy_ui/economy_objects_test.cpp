/*
 * Builds the currency and upgrade objects in a small test scene, once from its default content and
 * once from faulty JSON. The scene collects the problems found while building, and the tests
 * compare these and then look at the upgrades that were still created.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "economy_scene.h"
#include "platform/storage/memory_settings_store.h"

namespace sr {
namespace {

using test::EconomyScene;
using ::testing::UnorderedElementsAre;

TEST(EconomyObjects, TheUpgradeListBuildsWithoutProblems) {
  MemorySettingsStore store;
  EconomyScene scene(store);
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(scene.problems.empty()) << scene.problems.front();
  EXPECT_EQ(scene.upgrades().IncrementalList.size(), 5u);
  EXPECT_EQ(scene.upgrades().DisabledCostTextColor, test::kDisabledColor);
}

TEST(EconomyObjects, ContentFaultsNameTheFileAndTheField) {
  MemorySettingsStore store;
  // Of the six entries, the second "Damage" and the one without an ID are dropped, which leaves
  // four. Income and the first Damage stay, although each has a faulty field.
  EconomyScene scene(store, R"({
    "EX_CurrencyManager": {"startMoney": 5},
    "EX_IncrementalManager": {
      "DisabledCostTextColor": [2, 0, 0],
      "IncrementalList": [
        {"ID": "Income", "baseCost": "cheap"},
        {"ID": "Damage", "baseCots": 100},
        {"ID": "Damage"},
        {"baseCost": 10},
        {"ID": "FireRate"}, {"ID": "Range"}
      ]
    }
  })");
  const std::string list = "game.json: /EX_IncrementalManager/IncrementalList";
  // The order is free, but the list must hold exactly these seven lines.
  EXPECT_THAT(
      scene.problems,
      UnorderedElementsAre(
          "game.json: /EX_CurrencyManager/startMoney: unknown field",
          "game.json: /EX_IncrementalManager/DisabledCostTextColor: expected a colour "
          "[r, g, b] or [r, g, b, a] with parts in 0..1",
          list + "/0/baseCost: expected a number", list + "/1/baseCots: unknown field",
          list + "/2/ID: the ID \"Damage\" is used twice (its settings keys would be shared)",
          list + "/3/ID: missing required field", list + ": no upgrade with the ID \"Evolution\""));
  // The game still runs on what could be read.
  EXPECT_EQ(scene.upgrades().IncrementalList.size(), 4u);
  // The unreadable cost of Income falls back to its default, so the label shows 0.
  EXPECT_EQ(scene.upgrade("Income").CostText->text, "0");
}

}  // namespace
}  // namespace sr
