/*
 * Checks the upgrade manager through what the player sees and what the store keeps: the look of
 * each button group, the effect of a purchase on money, level and cost, and what survives a
 * reload. Most tests fill a settings store, build an EconomyScene on it, click a button and
 * compare the group's Look. The store is filled first because the scene loads levels and costs
 * from it. Persistence is tested on a SQLite file, including a child process killed in the middle
 * of a purchase, and the plain arithmetic is called without that scene.
 */
#include "economy_ui/ex_incremental_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <optional>

#include "economy_scene.h"
#include "platform/storage/memory_settings_store.h"
#include "platform/storage/settings_store.h"
#include "platform/storage/sqlite_settings_store.h"
#include "platform/storage/temp_folder.h"

namespace sr {
namespace {

using test::EconomyScene;
using test::kDisabledColor;
using test::kEnabledColor;
using ::testing::Each;
using ::testing::ElementsAre;
using Incremental = EX_IncrementalManager::Incremental;

// The look of one upgrade's button group, compared as a whole.
struct Look {
  std::string level, cost;
  // Taken from each object's own active flag, so a hidden parent does not change them.
  bool blocked = false, rewarded = false;
  friend bool operator==(const Look&, const Look&) = default;
  // Lets a failed comparison print the looks in readable form.
  friend std::ostream& operator<<(std::ostream& out, const Look& l) {
    return out << "{" << l.level << ", " << l.cost << (l.blocked ? ", blocked" : "")
               << (l.rewarded ? ", rewarded" : "") << "}";
  }
};

// Besides collecting the look, this checks two rules on each call: the buy button stays active
// under the overlay, and the cost is in the disabled colour exactly when the overlay is shown.
Look LookOf(const Incremental& inc) {
  const bool blocked = inc.DisableBtn->activeSelf();
  EXPECT_TRUE(inc.EnabledBtn->activeSelf()) << inc.ID << ": the buy button itself is never hidden";
  EXPECT_EQ(inc.CostText->color, blocked ? kDisabledColor : kEnabledColor) << inc.ID;
  return {inc.LevelText->text, inc.CostText->text, blocked, inc.RwBtn->activeSelf()};
}

// The store is empty, so money and levels are 0. A level is shown one higher than it is stored,
// which makes level 0 read "Lv 1".
TEST(EX_IncrementalManager, FreshInstallShowsLevelOneAndBaseCostsAllBlocked) {
  MemorySettingsStore store;
  EconomyScene scene(store);
  std::vector<Look> looks;
  // The list keeps the order of the inline JSON, and ElementsAre compares in that order.
  for (const Incremental& inc : scene.upgrades().IncrementalList) looks.push_back(LookOf(inc));
  EXPECT_THAT(looks, ElementsAre(Look{"Lv 1", "150", true}, Look{"Lv 1", "100", true},
                                 Look{"Lv 1", "100", true}, Look{"Lv 1", "120", true},
                                 Look{"Lv 1", "250", true}));
}

// Money equal to the cost is enough to buy. Range at stored level 4 reads "Lv 5" and is still for
// sale; at 5 it has reached its maximum, reads "Lv Max" and is blocked however much money there
// is.
TEST(EX_IncrementalManager, AffordabilityMaximumAndRewardedLook) {
  const struct {
    const char* name;
    float money;
    int showRw;
    int rangeLevel;  // Range stops at level 5
    Look damage, range;
  } cases[] = {
      {"money exactly at the cost", 100, 0, 0, {"Lv 1", "100"}, {"Lv 1", "120", true}},
      {"just short of the cost", 99.99f, 0, 0, {"Lv 1", "100", true}, {"Lv 1", "120", true}},
      {"rewarded button offered on blocked upgrades",
       100,
       1,
       0,
       {"Lv 1", "100"},
       {"Lv 1", "120", true, true}},
      {"ShowRw other than 1 hides it", 0, 2, 0, {"Lv 1", "100", true}, {"Lv 1", "120", true}},
      {"one below the maximum", 1e6f, 0, 4, {"Lv 1", "100"}, {"Lv 5", "777"}},
      {"at the maximum: blocked, stored cost kept",
       1e6f,
       0,
       5,
       {"Lv 1", "100"},
       {"Lv Max", "777", true}},
      {"at the maximum with ShowRw", 1e6f, 1, 5, {"Lv 1", "100"}, {"Lv Max", "777", true, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemorySettingsStore store;
    store.SetFloat("Currency", c.money);
    store.SetInt("ShowRw", c.showRw);
    // Level 0 leaves both keys unset, so Range shows its base cost of 120. The formula would give
    // 360 at level 4 and 440 at level 5, so a shown 777 proves that the stored cost is used and
    // not worked out again.
    if (c.rangeLevel > 0) {
      store.SetInt("IncRangeLevel", c.rangeLevel);
      store.SetFloat("IncRangeCost", 777);
    }
    EconomyScene scene(store);
    EXPECT_EQ(LookOf(scene.upgrade("Damage")), c.damage);
    EXPECT_EQ(LookOf(scene.upgrade("Range")), c.range);
  }
}

// The cost is baseCost + increment x level + expoRatio x level x (level + 1) / 2. At level 2 that
// is 100 + 100 + 10 x 3 = 230, and at level 3 it is 100 + 150 + 10 x 6 = 310.
TEST(EX_IncrementalManager, NextCostAddsALinearAndATriangularTerm) {
  Incremental inc;
  inc.baseCost = 100;
  inc.increment = 50;
  inc.expoRatio = 10;
  const struct {
    int level;
    float cost;
  } cases[] = {{0, 100},
               {1, 160},
               {2, 230},
               {3, 310},
               // 65536 x 65537 wraps to 65536 in 32 bits.
               {65536, 100 + 50 * 65536.0f + 10 * 32768.0f}};
  for (const auto& c : cases) {
    inc.level = c.level;
    EXPECT_FLOAT_EQ(EX_IncrementalManager::FindNextCost(inc), c.cost) << c.level;
  }
  // Past 46340 the 32-bit product wraps negative, as unchecked arithmetic does.
  inc.level = 46341;
  // 46341 x 46342 is 2147534622, just over INT_MAX, and wraps to about -2.1 billion, far more than
  // the linear term can make up for.
  EXPECT_LT(EX_IncrementalManager::FindNextCost(inc), 0);
  // Here level + 1 leaves the int range too, so only a finite result is asked for.
  inc.level = INT_MAX;
  EXPECT_TRUE(std::isfinite(EX_IncrementalManager::FindNextCost(inc)));
}

TEST(EX_IncrementalManager, BuyingTakesTheCostRaisesLevelAndCostAndPulsesTheButton) {
  MemorySettingsStore store;
  store.SetFloat("Currency", 1000);
  EconomyScene scene(store);
  Incremental& damage = scene.upgrade("Damage");
  // The pulse scales the parent, so the button, its texts and its overlay grow together.
  Transform& group = *damage.EnabledBtn->transform().parent();

  // The balance and the look after each click. The clicks cost 100, 160 and 230, taking 1000 to
  // 900, 740 and 510, and the look already shows the price of the following level.
  const struct {
    float money;
    Look look;
  } steps[] = {{900, {"Lv 2", "160"}}, {740, {"Lv 3", "230"}}, {510, {"Lv 4", "310"}}};
  for (const auto& step : steps) {
    ASSERT_TRUE(scene.Click(damage.EnabledBtn));
    EXPECT_FLOAT_EQ(scene.currency().Money(), step.money);
    EXPECT_EQ(LookOf(damage), step.look);
    // The group is still enlarged when the next click arrives, so the later check for scale 1 also
    // shows that overlapping pulses do not shift the rest scale.
    scene.host.RunFrames(3);
    EXPECT_GT(group.localScale().x, 1) << "the group pulses";
  }
  // The store holds the raw level 3, which the button shows as "Lv 4".
  EXPECT_EQ(store.GetInt("IncDamageLevel"), 3);
  EXPECT_FLOAT_EQ(store.GetFloat("IncDamageCost"), 310);
  EXPECT_EQ(scene.currency().MoneyText->text, "510");
  EXPECT_THAT(scene.haptics.calls(), ElementsAre(HapticCall::Of(HapticPreset::MediumImpact),
                                                 HapticCall::Of(HapticPreset::MediumImpact),
                                                 HapticCall::Of(HapticPreset::MediumImpact)));
  scene.Settle();
  EXPECT_FLOAT_EQ(group.localScale().x, 1) << "the pulse returns to the rest scale";

  // Spending down to 10 blocks the upgrades the money no longer covers.
  scene.currency().SpendMoney(500);
  scene.upgrades().SetIncrementalButtons();
  EXPECT_TRUE(LookOf(damage).blocked);
}

TEST(EX_IncrementalManager, RewardedPurchaseTakesNoMoney) {
  MemorySettingsStore store;
  store.SetFloat("Currency", 50);
  store.SetInt("ShowRw", 1);
  EconomyScene scene(store);
  Incremental& range = scene.upgrade("Range");
  ASSERT_TRUE(range.RwBtn->activeSelf());
  ASSERT_TRUE(scene.Click(range.RwBtn));
  EXPECT_FLOAT_EQ(scene.currency().Money(), 50);
  EXPECT_EQ(range.level, 1);
  EXPECT_EQ(store.GetInt("IncRangeLevel"), 1);
  // 120 + 40 x 1 + 8 x 1 = 168. The untouched 50 does not cover that either, so the group stays
  // blocked and the rewarded button stays on offer.
  EXPECT_FLOAT_EQ(store.GetFloat("IncRangeCost"), 168);
  EXPECT_EQ(LookOf(range), (Look{"Lv 2", "168", true, true}));
  EXPECT_THAT(scene.haptics.calls(), ElementsAre(HapticCall::Of(HapticPreset::MediumImpact)));
}

// The blocked overlay only covers the buy button: a click that reaches the button anyway (a
// replay, a host that does not test what lies on top) buys nothing on credit.
TEST(EX_IncrementalManager, ABuyClickTheMoneyDoesNotCoverDoesNothing) {
  MemorySettingsStore store;
  store.SetFloat("Currency", 60);
  EconomyScene scene(store);
  Incremental& damage = scene.upgrade("Damage");
  ASSERT_EQ(LookOf(damage), (Look{"Lv 1", "100", true}));
  // The button itself accepts the click, so Click returns true; the refusal comes from the
  // purchase behind it.
  EXPECT_TRUE(scene.Click(damage.EnabledBtn));
  EXPECT_EQ(store.GetFloat("Currency"), 60);
  EXPECT_EQ(damage.level, 0);
  // The keys must stay absent: a refused purchase does not even write the old level and cost back.
  EXPECT_FALSE(store.HasKey("IncDamageLevel"));
  EXPECT_FALSE(store.HasKey("IncDamageCost"));
  EXPECT_EQ(LookOf(damage), (Look{"Lv 1", "100", true}));
  EXPECT_TRUE(scene.haptics.calls().empty());
}

TEST(EX_IncrementalManager, TheBlockedOverlayPlaysTheDisabledHaptic) {
  MemorySettingsStore store;
  EconomyScene scene(store);
  // The overlay is a button of its own. With no money Evolution is blocked, and clicking the
  // overlay plays a constant haptic in place of the purchase preset.
  ASSERT_TRUE(scene.Click(scene.upgrade("Evolution").DisableBtn));
  EXPECT_THAT(scene.haptics.calls(), ElementsAre(HapticCall::Constant(0.2f, 0.25f, 0.2f)));
  EXPECT_EQ(scene.upgrade("Evolution").level, 0);
}

TEST(EX_IncrementalManager, UnknownIdBuysNothingAndIsLogged) {
  MemorySettingsStore store;
  store.SetFloat("Currency", 1000);
  EconomyScene scene(store);
  LogCapture log;
  // The call by name succeeds even though the ID is unknown; the failure shows only in the log.
  EXPECT_TRUE(CallOperation(scene.upgrades().gameObject(), "BuyIncremental", std::string("Speed")));
  EXPECT_EQ(log.Count("no upgrade with the ID \"Speed\""), 1);
  EXPECT_FLOAT_EQ(scene.currency().Money(), 1000);
  EXPECT_TRUE(scene.haptics.calls().empty());
}

TEST(EX_IncrementalManager, LevelAndCostSurviveASceneReloadAndANewProcess) {
  test::TempFolder folder;
  const auto file = folder / "profile.db";
  {
    auto opened = SqliteSettingsStore::Open(file);
    ASSERT_TRUE(opened) << opened.message;
    opened.store->SetFloat("Currency", 500);
    EconomyScene scene(*opened.store);
    // Two Damage levels cost 100 + 160 and one Income level costs 150, which leaves 90 of the 500.
    ASSERT_TRUE(scene.Click(scene.upgrade("Damage").EnabledBtn));
    ASSERT_TRUE(scene.Click(scene.upgrade("Damage").EnabledBtn));
    ASSERT_TRUE(scene.Click(scene.upgrade("Income").EnabledBtn));

    // The reload replaces the manager and its list, so each upgrade is looked up again afterwards
    // and no reference is kept across it.
    scene.engine.ReloadScene();
    scene.host.RunFrames(1);
    EXPECT_EQ(LookOf(scene.upgrade("Damage")), (Look{"Lv 3", "230", true}));
    EXPECT_EQ(LookOf(scene.upgrade("Income")), (Look{"Lv 2", "210", true}));
    EXPECT_EQ(scene.currency().MoneyText->text, "90");
  }
  // The first store and its scene are gone by now, so these values can only come from the file, as
  // they would in a new process.
  auto reopened = SqliteSettingsStore::Open(file);
  ASSERT_TRUE(reopened) << reopened.message;
  EconomyScene scene(*reopened.store);
  EXPECT_EQ(LookOf(scene.upgrade("Damage")), (Look{"Lv 3", "230", true}));
  EXPECT_EQ(LookOf(scene.upgrade("Income")), (Look{"Lv 2", "210", true}));
  EXPECT_FLOAT_EQ(scene.currency().IncomeMultiplier(), 1.1f);
  EXPECT_EQ(scene.currency().MoneyText->text, "90");
}

// Hands every call to a SQLite store and kills the process when `key` is about to be written: a
// purchase stopped between its writes.
class DieBeforeWriting final : public SettingsStore {
 public:
  // Keeps only a reference, so the inner store has to outlive this one.
  DieBeforeWriting(SettingsStore& inner, std::string key) : inner_(inner), key_(std::move(key)) {}
  [[nodiscard]] const Value* Find(std::string_view key) const override { return inner_.Find(key); }
  void Set(std::string_view key, Value value) override {
    // SIGKILL cannot be caught, so no destructor runs and an open batch is never ended. The check
    // comes before the inner Set, so the write of `key` itself never arrives.
    if (key == key_) ::raise(SIGKILL);
    inner_.Set(key, std::move(value));
  }
  void DeleteKey(std::string_view key) override { inner_.DeleteKey(key); }
  void DeleteAll() override { inner_.DeleteAll(); }

 protected:
  void BeginBatch() override {
    // Only the outermost batch is passed on. Without this forwarding the inner store would see
    // single writes, and the test would not exercise the one commit it is about.
    if (depth_++ == 0) batch_.emplace(inner_);
  }
  void EndBatch() override {
    // Ends the inner batch once the last nested one has closed.
    if (--depth_ == 0) batch_.reset();
  }

 private:
  SettingsStore& inner_;
  std::string key_;
  // Number of batches now open; `batch_` holds a value exactly while this is above 0.
  int depth_ = 0;
  std::optional<Batch> batch_;
};

// A purchase is one commit: stopped after the money is taken and before the level and the cost
// are set, it leaves all three as they were.
TEST(EX_IncrementalManager, APurchaseStoppedBetweenItsWritesLeavesNoneOfThem) {
  test::TempFolder folder;
  const auto file = folder / "settings.db";
  {
    // The store is closed again before the fork, because an SQLite connection must not be carried
    // into a child process.
    auto opened = SqliteSettingsStore::Open(file);
    ASSERT_TRUE(opened) << opened.message;
    opened.store->SetFloat("Currency", 500);
  }
  // Each key gets its own child, so the purchase is cut off at either write. Both rounds use the
  // same file, and the second relies on the first having left it unchanged.
  for (const char* stop : {"IncDamageLevel", "IncDamageCost"}) {
    SCOPED_TRACE(stop);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto opened = SqliteSettingsStore::Open(file);
      // Exit code 2 means the store did not open, and 3 below means the purchase finished without
      // reaching the key. Both are normal exits, so the WIFSIGNALED check fails on them. _exit
      // keeps the child from running the test program's own exit handlers.
      if (!opened) ::_exit(2);
      DieBeforeWriting store(*opened.store, stop);
      EconomyScene scene(store);
      (void)scene.Click(scene.upgrade("Damage").EnabledBtn);
      ::_exit(3);
    }
    int status = 0;
    // Waits until the child is gone, so the file is reopened only after its last write.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the purchase did not reach " << stop;
    auto reopened = SqliteSettingsStore::Open(file);
    ASSERT_TRUE(reopened) << reopened.message;
    EXPECT_EQ(reopened.store->GetFloat("Currency"), 500);
    EXPECT_FALSE(reopened.store->HasKey("IncDamageLevel"));
    EXPECT_FALSE(reopened.store->HasKey("IncDamageCost"));
  }
}

// An element that registers in its own first-frame step, created after the manager.
class LateRegistrant : public Behaviour {
 public:
  // Goes through Settings(), the store that the scene has put in use.
  void OnFirstFrame() override { Settings().SetInt("IncFireRateLevel", 3); }
};

TEST(EX_IncrementalManager, LoadsAfterTheFirstFrameStepsOfTheLevelsElements) {
  MemorySettingsStore store;
  EconomyScene scene(store, test::kEconomyJson,
                     [](Engine&) { NewObject("Stand").Add<LateRegistrant>(); });
  // The stand is added after the economy objects. A manager that loaded in its own first-frame
  // step would run before this write and still see level 0.
  EXPECT_EQ(scene.upgrade("FireRate").level, 3);
  EXPECT_EQ(scene.upgrade("FireRate").LevelText->text, "Lv 4");
}

TEST(EX_IncrementalManager, StripSlidesUpBeforeTheRunAndAwayWhenItStarts) {
  MemorySettingsStore store;
  EconomyScene scene(store);
  GameObject& strip = *scene.upgrades().IncrementalButtons;
  // The strip starts 200 below its resting height of 0 and returns there when it closes.
  EXPECT_FLOAT_EQ(strip.transform().position().y, -200);
  scene.Settle();
  EXPECT_FLOAT_EQ(strip.transform().position().y, 0);

  scene.upgrades().CloseIncrementalButtons();
  // Six frames are too few for the slide to end, so the strip must still be active.
  scene.host.RunFrames(6);
  EXPECT_TRUE(strip.activeSelf()) << "hidden only when the slide ends";
  scene.Settle();
  EXPECT_FLOAT_EQ(strip.transform().position().y, -200);
  EXPECT_FALSE(strip.activeSelf());
}

TEST(EX_IncrementalManager, SpoolLevelAndLoadedFashionScore) {
  Engine engine;  // the design parameters are read from the scene's DPManager (BaseDamage 1)
  // Neighbouring levels can share a result: levels 1 and 2 both give 2.
  const int spoolLevels[] = {
      EX_IncrementalManager::SpoolLevel(0), EX_IncrementalManager::SpoolLevel(1),
      EX_IncrementalManager::SpoolLevel(2), EX_IncrementalManager::SpoolLevel(3)};
  EXPECT_THAT(spoolLevels, ElementsAre(1, 2, 2, 3));
  // The first argument is doubled into points and divided by the rate: 3 gives 6 points, and at
  // rate 4 that is 1 whole step with 2 points left.
  EXPECT_EQ(EX_IncrementalManager::FashionScoreOf(3, 4), std::make_pair(1, 2));
  EXPECT_EQ(EX_IncrementalManager::FashionScoreOf(3, 0), std::make_pair(0, 6))
      << "no rate: all points";
  // Doubling gives INT_MIN, and INT_MIN / -1 does not fit an int, so the quotient wraps back to
  // INT_MIN with nothing left over.
  EXPECT_EQ(EX_IncrementalManager::FashionScoreOf(INT_MIN / 2, -1), std::make_pair(INT_MIN, 0))
      << "wraps";
}

TEST(EX_IncrementalManager, CheckEvolveLogsOnlyForIncomeAtEvolveSteps) {
  Engine engine;
  EX_IncrementalManager& manager = NewObject("Upgrades").Add<EX_IncrementalManager>();
  // Level 8 is a multiple of rate 4 and logs, while 6 leaves 2 and does not. At rate 0 level 0
  // logs and level 5 stays silent. INT_MIN with rate -1 counts as an even division, although its
  // quotient overflows.
  const struct {
    const char* id;
    int level, rate;
    bool logs;
  } cases[] = {{"Income", 0, 0, true},  {"Income", 8, 4, true},  {"Income", 6, 4, false},
               {"Income", 5, 0, false}, {"Damage", 8, 4, false}, {"Income", INT_MIN, -1, true}};
  for (const auto& c : cases) {
    Incremental inc;
    inc.ID = c.id;
    inc.level = c.level;
    inc.evolveRate = c.rate;
    // A new capture for each case keeps the counts from adding up.
    LogCapture log;
    manager.CheckEvolve(inc);
    EXPECT_EQ(log.Count("Evolve"), c.logs ? 1 : 0) << c.id << " " << c.level << " " << c.rate;
  }
}

}  // namespace
}  // namespace sr
