#include "apps/level_trial.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "content/fields/data_folder.h"
#include "framework/ex_game_manager.h"
#include "platform/storage/temp_folder.h"
#include "player/player_controller.h"
#include "support/game_world.h"
#include "support/shell_command.h"

namespace sr {
namespace {

using nlohmann::json;

// The record of level `counter` as `spoolrun sim --level` reports it with `bot` and `seed`.
json SimRecord(int counter, const std::string& bot, unsigned long long seed) {
  test::TempFolder out;
  const std::filesystem::path report = out / "report.json";
  const test::CommandResult sim =
      test::RunShell(std::string(SPOOLRUN_COMMAND) + " sim --data '" + ShippedData().string() +
                     "' --level " + std::to_string(counter) + " --bot " + bot + " --seed " +
                     std::to_string(seed) + " --report '" + report.string() + "' 2>&1");
  EXPECT_NE(sim.status, 2) << sim.output;
  const json doc = json::parse(test::ReadBytes(report), nullptr, false);
  return doc.is_object() && !doc["levels"].empty() ? doc["levels"][0] : json();
}

json TrialRecord(const LevelTrial::Result& result) {
  SimReport report;
  report.levels.push_back(result.record);
  return json::parse(report.Json())["levels"][0];
}

// The editor's bot plays a level from its start as the sim plays it: the same record, to the
// time, shots and walls, for the same bot and seed.
TEST(LevelTrial, TheBotFromTheStartReportsWhatTheSimReports) {
  struct Case {
    const char* level;
    int counter;  // its first place in the shipped order
    SimBot::Mode mode;
    const char* bot;
    unsigned long long seed;
  };
  for (const Case& c : {Case{"3", 2, SimBot::Mode::Best, "best", 7},
                        Case{"5", 4, SimBot::Mode::Noisy, "noisy", 11}}) {
    SCOPED_TRACE(c.level);
    const std::string text =
        test::ReadBytes(ShippedData() / "Levels" / ("Level_" + std::string(c.level) + ".json"));
    const LevelTrial::Result trial =
        LevelTrial::RunBot(c.level, text, 0, {c.mode, c.seed}, ShippedData());
    EXPECT_EQ(TrialRecord(trial), SimRecord(c.counter, c.bot, c.seed));
    ASSERT_FALSE(trial.path.empty());
    // The path ends where the run did, the farthest along it went.
    float farthest = 0;
    for (const Vec3& p : trial.path) farthest = std::max(farthest, p.z);
    EXPECT_GT(trial.path.back().z, farthest - 5);
    EXPECT_FALSE(trial.Summary().empty());
  }
}

TEST(LevelTrial, TheBotFromFurtherOnStartsThereAndPlaysTheTextItIsGiven) {
  std::string text = test::ReadBytes(ShippedData() / "Levels" / "Level_1.json");
  const LevelTrial::Result whole = LevelTrial::RunBot("1", text, 0, {}, ShippedData());
  const LevelTrial::Result later = LevelTrial::RunBot("1", text, 60, {}, ShippedData());
  ASSERT_EQ(whole.record.end, "won");
  ASSERT_FALSE(later.path.empty());
  EXPECT_GE(later.path.front().z, 60);
  EXPECT_LT(later.record.gates.size(), whole.record.gates.size());
  EXPECT_LT(later.record.gameTime, whole.record.gameTime);

  // A saw across the whole track near the start: the run is lost to it.
  const std::string wall =
      R"({"kind": "Hazard", "position": [0, 0, 12], "shape": "Saw", "width": 10},)";
  text.insert(text.find("\"elements\": [") + 14, "\n    " + wall);
  const LevelTrial::Result lost = LevelTrial::RunBot("1", text, 0, {}, ShippedData());
  EXPECT_EQ(lost.record.end, "lost");
  EXPECT_EQ(lost.Summary().rfind("lost to Saw", 0), 0u) << lost.Summary();
}

TEST(LevelTrial, AFreshProfileStartsTheLevelWhereTheOrderPutsItOrAsTheOnlyOne) {
  MemorySettingsStore store;
  LevelTrial::StartProfile(store, "4", ShippedData());
  EXPECT_EQ(store.GetInt("level", -1), 3);
  EXPECT_FALSE(store.HasKey("levels"));
  MemorySettingsStore other;
  LevelTrial::StartProfile(other, "Stakes", ShippedData());
  EXPECT_EQ(other.GetString("levels"), "Stakes");
  EXPECT_EQ(other.GetInt("level", -1), 0);
}

TEST(LevelTrial, SetsTheRunnerDownAheadOnlyWithTheCameraRig) {
  GameWorld world;
  world.Start();
  const EX_GameManager* gm = EX_GameManager::Instance();
  ASSERT_TRUE(gm && gm->player);
  LevelTrial::PlaceRunner(-5);
  EXPECT_EQ(gm->player->transform().position().z, 0);
  LevelTrial::PlaceRunner(42);
  EXPECT_EQ(gm->player->transform().position().z, 42);
  ASSERT_NE(LevelTrial::StartControl(), nullptr);
}

}  // namespace
}  // namespace sr
