#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "content/fields/game_config.h"
#include "content/fields/player_stat_content.h"
#include "economy_ui/ex_incremental_manager.h"
#include "framework/dp_manager.h"
#include "platform/core/headless_host.h"
#include "platform/core/log.h"
#include "platform/storage/memory_settings_store.h"
#include "platform/storage/scoped_settings.h"
#include "player/player_stat_manager.h"

namespace sr {
namespace {

using Key = AnimationCurve::Key;

// A straight line through (0, 0) with the given slope, defined far enough out that a clamp of
// the point total shows in the value.
AnimationCurve Line(float slope) {
  return AnimationCurve({{0, 0, slope, slope}, {4000, 4000 * slope, slope, slope}});
}

// The stats with their real neighbours: design parameters at their code defaults and the upgrade
// list loaded from the store on the first frame. Upgrade levels are stored before Start().
class ShootingStats : public ::testing::Test {
 protected:
  void Start(float increaseAmount = 10) {
    GameObject& managers = NewObject("Managers");
    managers.Add<DPManager>();
    auto& upgrades = managers.Add<EX_IncrementalManager>();
    for (const char* id : {"Damage", "FireRate", "Range"}) {
      EX_IncrementalManager::Incremental inc;
      inc.ID = id;
      inc.IncreaseAmount = increaseAmount;
      upgrades.IncrementalList.push_back(inc);
    }
    stats = &managers.Add<PlayerStatManager>();
    stats->Weapon_DamageStats = {0, 100, 200};
    stats->Weapon_FireRateStats = {0, 100, 200};
    stats->Weapon_RangeStats = {0, 100, 200};
    host.RunFrames(1);
    ASSERT_EQ(PlayerStatManager::Instance(), stats);
  }
  void StoreLevel(const std::string& id, int level) { store.SetInt("Inc" + id + "Level", level); }

  LogCapture log;
  MemorySettingsStore store;
  ScopedSettings useStore{store};
  Engine engine;
  HeadlessHost host{engine};
  PlayerStatManager* stats = nullptr;
};

TEST_F(ShootingStats, NothingEarnedGivesTheBaseValues) {
  Start();
  stats->DamageCurve = Line(1);
  stats->FireRateCurve = Line(1);
  stats->BulletRangeCurve = Line(1);
  EXPECT_FLOAT_EQ(stats->BulletRate(), 1);
  EXPECT_FLOAT_EQ(stats->BulletRange(), 0.6f);
  EXPECT_FLOAT_EQ(stats->BulletDamage(), 1);
  // The upgrade manager reports its missing buttons; the stats themselves report nothing.
  EXPECT_EQ(log.Count("(PlayerStatManager)"), 0);
}

TEST_F(ShootingStats, PointSourcesAddUpAndEachClampApplies) {
  // Range: 8 levels x 10 = 80 upgrade points, 150 gate points, weapon level 2 = 200 points.
  StoreLevel("Range", 8);
  // FireRate: 200 levels x 10 = 2000 upgrade points, cut to 1500; with 600 gate points the sum
  // of 2300 is evaluated at 2000.
  StoreLevel("FireRate", 200);
  store.SetInt("WeaponLevel", 2);
  store.SetFloat("GateMaxEarn", 1000);
  Start();
  stats->BulletRangeCurve = Line(0.01f);
  stats->FireRateCurve = Line(0.001f);
  stats->SetGateValue("Range", 150);
  stats->SetGateValue("FireRate", 600);

  EXPECT_FLOAT_EQ(stats->RangeIncValue(), 80);
  EXPECT_FLOAT_EQ(stats->WeaponRange(), 200);
  EXPECT_FLOAT_EQ(stats->PlayerRange(), 0.6f + 0.01f * (80 + 150 + 200));
  EXPECT_FLOAT_EQ(stats->FireRateIncValue(), 1500);
  EXPECT_FLOAT_EQ(stats->PlayerFireRate(), 1 + 0.001f * 2000);
}

TEST_F(ShootingStats, StoredBaseValuesOverrideTheDesignButNotTheSpoolDamage) {
  StoreLevel("Damage", 4);
  store.SetFloat("BaseDamage", 10);
  store.SetFloat("BaseRate", 3);
  Start(0);
  EXPECT_FLOAT_EQ(stats->RopeDamage(), 1 + 2);
  EXPECT_FLOAT_EQ(stats->BulletDamage(), 10);
  EXPECT_FLOAT_EQ(stats->BulletRate(), 3);
}

TEST_F(ShootingStats, BulletValuesStayBetweenBaseAndTwoToTheThirtyOne) {
  Start();
  stats->FireRateCurve = AnimationCurve({{0, -5, 0, 0}});
  EXPECT_FLOAT_EQ(stats->PlayerFireRate(), -4);
  EXPECT_FLOAT_EQ(stats->BulletRate(), 1);

  stats->FireRateCurve = AnimationCurve({{0, 1e9f, 0, 0}});
  EXPECT_FLOAT_EQ(stats->BulletRate(), 1 + 1e9f);

  stats->BulletRangeCurve = AnimationCurve({{0, 5e9f, 0, 0}});
  EXPECT_EQ(stats->BulletRange(), 2147483648.0f);
  // 2^31 - 1 rounds to 2^31 as a float, so a value just above the int range is capped exactly
  // there.
  stats->DamageCurve = AnimationCurve({{0, 2147483904.0f, 0, 0}});
  EXPECT_EQ(stats->BulletDamage(), 2147483648.0f);
}

// A curve that takes a stat below its base leaves the bullet value at that base: the stored base
// here, so a floor at the code default (1 or 0.6) or at zero shows.
TEST_F(ShootingStats, EachBulletValueFloorsAtItsOwnBase) {
  store.SetFloat("BaseDamage", 3);
  store.SetFloat("BaseRate", 2);
  store.SetFloat("BaseRange", 0.8f);
  Start(0);
  const AnimationCurve below({{0, -5, 0, 0}});
  stats->DamageCurve = below;
  stats->FireRateCurve = below;
  stats->BulletRangeCurve = below;
  EXPECT_FLOAT_EQ(stats->PlayerDamage(), -2);
  EXPECT_FLOAT_EQ(stats->BulletDamage(), 3);
  EXPECT_FLOAT_EQ(stats->PlayerFireRate(), -3);
  EXPECT_FLOAT_EQ(stats->BulletRate(), 2);
  EXPECT_FLOAT_EQ(stats->PlayerRange(), -4.2f);
  EXPECT_FLOAT_EQ(stats->BulletRange(), 0.8f);
}

TEST_F(ShootingStats, GateGainsAreScaledAndLimitedPerGate) {
  struct Case {
    const char* id;
    float value;
    std::optional<float> storedMultiplier;
    float expectedFireRate, expectedDamage;
  };
  const std::vector<Case> cases = {
      {"FireRate", 300, {}, 150, 0},  // capped at the design maximum
      {"FireRate", 100, {}, 100, 0},
      {"FireRate", -20, {}, 0, 0},  // a negative gate adds nothing
      {"firerate", 100, {}, 0, 0},  // ids are case-sensitive
      {"Speed", 100, {}, 0, 0},
      {"Damage", 40, 2, 0, 80},  // stored multiplier
      {"Damage", 100, 2, 0, 150},
      {"Damage", 100, -1, 0, 0},  // a negative multiplier adds nothing
  };
  Start();
  for (const Case& c : cases) {
    stats->GateFireRateValue = stats->GateDamageValue = 0;
    if (c.storedMultiplier)
      store.SetFloat("GateMultiplier", *c.storedMultiplier);
    else
      store.DeleteKey("GateMultiplier");
    stats->SetGateValue(c.id, c.value);
    EXPECT_FLOAT_EQ(stats->GateFireRateValue, c.expectedFireRate) << c.id << " " << c.value;
    EXPECT_FLOAT_EQ(stats->GateDamageValue, c.expectedDamage) << c.id << " " << c.value;
  }
  // Gains add up over a run.
  store.DeleteKey("GateMultiplier");
  stats->SetGateValue("Range", 50);
  stats->SetGateValue("Range", 70);
  EXPECT_FLOAT_EQ(stats->GateRangeValue, 120);
}

TEST_F(ShootingStats, MissingContentIsReportedAndReadsNeutral) {
  store.SetInt("WeaponLevel", 7);
  Start();
  stats->Weapon_FireRateStats.clear();
  EX_IncrementalManager::Instance()->IncrementalList.clear();

  EXPECT_FLOAT_EQ(stats->WeaponDamage(), 200);  // nearest entry
  EXPECT_FLOAT_EQ(stats->WeaponFireRate(), 0);  // empty table
  EXPECT_FLOAT_EQ(stats->DamageIncValue(), 0);  // no "Damage" upgrade
  EXPECT_FLOAT_EQ(stats->RopeDamage(), 1);
  EXPECT_GE(log.Count("Weapon_DamageStats"), 1);
  EXPECT_GE(log.Count("Weapon_FireRateStats"), 1);
  EXPECT_GE(log.Count("\"Damage\""), 1);
}

TEST_F(ShootingStats, ContentReaderTakesCurvesAndTablesAndNamesBadFields) {
  Start();
  GameConfig config;
  ASSERT_TRUE(config.Parse(R"({"PlayerStatManager": {
      "DamageCurve": [[2000, 40, 0.02, 0.02], [0, 0, 0.02, 0.02]],
      "FireRateCurve": [[0, 0], [1000, 1]],
      "Weapon_RangeStats": [0, 40, 80]}})"));
  ReadPlayerStatManager(config, *stats);
  EXPECT_TRUE(config.file().ok());
  EXPECT_NEAR(stats->DamageCurve.Evaluate(1000), 20, 1e-3f) << "keys are sorted by time";
  EXPECT_EQ(stats->FireRateCurve.keys().size(), 2u);
  EXPECT_EQ(stats->Weapon_RangeStats, (std::vector<float>{0, 40, 80}));
  EXPECT_EQ(stats->Weapon_DamageStats, (std::vector<float>{0, 100, 200})) << "left out: kept";

  GameConfig bad;
  ASSERT_TRUE(bad.Parse(R"({"PlayerStatManager": {
      "BulletRangeCurve": [[0, 0, 1, 1], [5, "x"]], "Weapon_FireRateStats": [], "Range": 1}})"));
  const AnimationCurve before = stats->BulletRangeCurve;
  ReadPlayerStatManager(bad, *stats);
  const std::vector<std::string>& problems = bad.file().problems();
  ASSERT_EQ(problems.size(), 3u);
  const auto mentions = [&](const std::string& text) {
    for (const std::string& p : problems)
      if (p.find(text) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(mentions("/PlayerStatManager/BulletRangeCurve/1"));
  EXPECT_TRUE(mentions("/PlayerStatManager/Weapon_FireRateStats"));
  EXPECT_TRUE(mentions("/PlayerStatManager/Range"));
  EXPECT_EQ(stats->BulletRangeCurve.keys().size(), before.keys().size())
      << "a bad curve is not taken";
}

// A bad stored base stat is reported when the level starts, though the game's shots take their
// damage from the spools and never read "BaseDamage".
TEST_F(ShootingStats, BadStoredBaseValuesAreReportedAsTheLevelStarts) {
  store.SetFloat("BaseDamage", std::nanf(""));
  store.SetFloat("BaseRange", -1);
  Start();
  EXPECT_EQ(log.Count("settings key \"BaseDamage\" holds nan, outside 0 to 1000000; 1 is used"), 1);
  EXPECT_EQ(log.Count("settings key \"BaseRange\" holds -1"), 1);
  EXPECT_EQ(log.Count("settings key"), 2);
}

// An edited store may hold any float under the base-stat keys: the stats stay within the keys'
// ranges (0.01 to 20 shots a second, a range of 0.01 to 10 s), so no frame fires without bound.
TEST_F(ShootingStats, StoredBaseValuesOutsideTheirRangesAreClampedOrIgnored) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* key;
    float stored;
    float (PlayerStatManager::*stat)() const;
    float expected;
  };
  const Case cases[] = {
      {"BaseRate", 1e5f, &PlayerStatManager::BulletRate, 20},
      {"BaseRate", inf, &PlayerStatManager::BulletRate, 1},
      {"BaseRate", 1000, &PlayerStatManager::BulletRate, 20},
      {"BaseRange", 1e9f, &PlayerStatManager::BulletRange, 10},
      {"BaseRange", std::nanf(""), &PlayerStatManager::BulletRange, 0.6f},
      {"BaseDamage", -inf, &PlayerStatManager::BulletDamage, 1},
      {"GateMaxEarn", 1e30f, nullptr, 0},
  };
  Start();
  stats->FireRateCurve = AnimationCurve();
  stats->BulletRangeCurve = AnimationCurve();
  stats->DamageCurve = AnimationCurve();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
    MemorySettingsStore edited;
    ScopedSettings use(edited);
    edited.SetFloat(c.key, c.stored);
    log.Clear();
    if (c.stat) {
      EXPECT_FLOAT_EQ((stats->*c.stat)(), c.expected);
    } else {
      const float before = stats->GateFireRateValue;
      stats->SetGateValue("FireRate", 1e30f);
      EXPECT_FLOAT_EQ(stats->GateFireRateValue - before, 2000) << "capped by the key's range";
    }
    EXPECT_EQ(log.Count(std::string("settings key \"") + c.key + "\""), 1);
  }
}

}  // namespace
}  // namespace sr
