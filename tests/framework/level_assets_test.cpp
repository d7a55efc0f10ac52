/*
 * Checks what happens when a level cannot be loaded, either because its stored name is unfit for a
 * path or because its file is broken or absent. The name tests store an order in the world's
 * memory before Start(), which reads it; the file test calls LoadLevelAsset() on a folder of its
 * own. In each case the outcome is a logged error and no level, not a crash.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <fstream>
#include <string>

#include "content/levels/level_loader.h"
#include "framework/ex_level_manager.h"
#include "framework/level_assets.h"
#include "support/game_world.h"

namespace sr {
namespace {

TEST(LevelAssetNames, AStoredPathNeverLeavesTheLevelFolder) {
  // None of these holds a comma, so each is a level order with a single entry.
  const std::string hostile[] = {"../../etc/passwd",   "/etc/passwd", "..", "a/b", "a\\b",
                                 std::string("x\n", 2)};
  for (const std::string& name : hostile) {
    GameWorld world;
    world.memory_.SetString("levels", name);
    LogCapture log;
    world.Start();
    EXPECT_EQ(log.Count("no file was opened"), 1) << name;
    EXPECT_NE(EX_LevelManager::Instance(), nullptr) << "the scene still runs";
    world.Frames(10);
  }
}

// A stored name is echoed in the error, escaped: it can neither end the log line nor send
// terminal controls.
TEST(LevelAssetNames, ControlCharactersOfAStoredNameReachTheLogEscaped) {
  GameWorld world;
  // The last two bytes are the UTF-8 form of the one control character U+009B, so they come out as
  // a single escape.
  world.memory_.SetString("levels", "1\nerror: forged\x1b[2J\xc2\x9b");
  LogCapture log;
  world.Start();
  ASSERT_EQ(log.Count("Level asset 'Levels/Level_1\\x0aerror: forged\\x1b[2J\\u009b'"), 1);
  // The cast matters where char is signed: bytes above 0x7f would otherwise compare as negative.
  for (const LogEntry& e : log.entries())
    for (char c : e.message) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << e.message;
}

TEST(LevelAssetNames, BrokenLevelFilesAreReportedOnceAndSkipped) {
  // The process id keeps test runs at the same time out of each other's folder.
  const auto dir =
      std::filesystem::temp_directory_path() / ("spoolrun_levels_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "Levels");
  std::ofstream(dir / "Levels" / "Level_bad.json")
      << "{ \"track\": [ { \"kind\": \"Floor\", \"position\": [1, 2] } ] }";
  std::ofstream(dir / "Levels" / "Level_odd.json") << "{ \"track\": [ { \"kind\": \"Nope\" } ] }";
  std::ofstream(dir / "Levels" / "Level_cut.json") << "{ \"track\": [ ";
  Engine engine;
  LogCapture log;
  EXPECT_EQ(LoadLevelAsset("Levels/Level_bad", dir), nullptr);
  EXPECT_EQ(LoadLevelAsset("Levels/Level_odd", dir), nullptr);
  EXPECT_EQ(LoadLevelAsset("Levels/Level_cut", dir), nullptr);
  EXPECT_EQ(LoadLevelAsset("Levels/Level_missing", dir), nullptr);
  // Three broken files and one that was never written, with one error each.
  ASSERT_EQ(log.Count(LogLevel::Error), 4);
  EXPECT_EQ(log.Count("Levels/Level_bad.json: /track/0/position: expected [x, y, z]"), 1);
  EXPECT_EQ(log.Count("unknown element kind \"Nope\""), 1);
  EXPECT_EQ(log.Count("malformed JSON"), 1);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sr
