// A scene of only the economy objects, built by the real builder from an inline game.json, on a
// given settings store and a haptics recorder, run by the headless host.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/fields/game_config.h"
#include "content/prefabs/game_scene.h"
#include "economy_ui/ex_currency_manager.h"
#include "economy_ui/ex_incremental_manager.h"
#include "platform/core/headless_host.h"
#include "platform/services/haptics_recorder.h"
#include "platform/services/scoped_service.h"
#include "platform/storage/scoped_settings.h"
#include "platform/ui/button.h"

namespace sr::test {

// Damage carries the cost example 100 / 160 / 230 / 310; Range stops at level 5.
inline constexpr const char* kEconomyJson = R"({
  "EX_CurrencyManager": {},
  "EX_IncrementalManager": {
    "EnabledCostTextColor": [1, 1, 1, 1],
    "DisabledCostTextColor": [1, 0, 0, 1],
    "IncrementalList": [
      {"ID": "Income", "baseCost": 150, "increment": 50, "expoRatio": 10, "IncreaseAmount": 0.1},
      {"ID": "Damage", "baseCost": 100, "increment": 50, "expoRatio": 10, "IncreaseAmount": 10},
      {"ID": "FireRate", "baseCost": 100, "increment": 50, "expoRatio": 10, "IncreaseAmount": 10},
      {"ID": "Range", "baseCost": 120, "increment": 40, "expoRatio": 8, "IncreaseAmount": 8, "maxLevel": 5},
      {"ID": "Evolution", "baseCost": 250, "increment": 100, "expoRatio": 20, "evolveRate": 4}
    ]
  }
})";

inline const Color kEnabledColor{1, 1, 1, 1};
inline const Color kDisabledColor{1, 0, 0, 1};

class EconomyScene {
 public:
  using Incremental = EX_IncrementalManager::Incremental;

  // Loads the scene (the economy objects, then whatever `more` adds) and runs its first frame.
  // The content problems of the last build are kept.
  explicit EconomyScene(SettingsStore& store, std::string json = kEconomyJson,
                        std::function<void(Engine&)> more = {})
      : useSettings_(store), useHaptics_(haptics) {
    engine.RegisterScene(0, [this, json, more](Engine& e) {
      GameConfig config;
      ASSERT_TRUE(config.Parse(json));
      BuildEconomyObjects(e, config);
      problems = config.file().problems();
      if (more) more(e);
    });
    engine.LoadScene(0);
    host.RunFrames(1);
  }

  EX_CurrencyManager& currency() { return *EX_CurrencyManager::Instance(); }
  EX_IncrementalManager& upgrades() { return *EX_IncrementalManager::Instance(); }
  Incremental& upgrade(const std::string& id) {
    Incremental* inc = upgrades().FindIncremental(id);
    EXPECT_NE(inc, nullptr) << id;
    return *inc;
  }
  // Clicks a button of the upgrade's group as a player would.
  bool Click(const Ref<GameObject>& button) { return button && button->Get<Button>()->Click(); }
  // Runs frames until every slide and pulse has ended.
  void Settle() { host.RunSeconds(1); }

  HapticsRecorder haptics;
  std::vector<std::string> problems;

 private:
  ScopedSettings useSettings_;

 public:
  Engine engine;

 private:
  ScopedService<HapticsService> useHaptics_;

 public:
  HeadlessHost host{engine};
};

}  // namespace sr::test
