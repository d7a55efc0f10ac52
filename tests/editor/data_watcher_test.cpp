#include "editor/data_watcher.h"

#include <gtest/gtest.h>

#include "platform/storage/temp_folder.h"

namespace sr {
namespace {

using namespace std::chrono_literals;

TEST(DataWatcher, ReportsAChangedFileOnceItHoldsStill) {
  test::TempFolder data;
  std::filesystem::create_directories(data.path() / "Levels");
  test::WriteBytes(data / "game.json", "{}");
  test::WriteBytes(data.path() / "Levels" / "Level_1.json", "{}");
  DataWatcher watch(data.path());
  auto now = DataWatcher::Clock::now();
  EXPECT_TRUE(watch.Poll(now).empty());

  test::WriteBytes(data.path() / "Levels" / "Level_1.json", R"({"name": "1"})");
  // Seen moving: not yet.
  EXPECT_TRUE(watch.Poll(now += 1s).empty());
  // Asked again too soon: nothing is looked at.
  EXPECT_TRUE(watch.Poll(now + 10ms).empty());
  EXPECT_EQ(watch.Poll(now += 1s), std::vector<std::string>{"Levels/Level_1.json"});
  EXPECT_TRUE(watch.Poll(now += 1s).empty());

  // A new level and a level that goes both count; other files do not.
  test::WriteBytes(data.path() / "Levels" / "Level_2.json", "{}");
  test::WriteBytes(data.path() / "Levels" / "notes.txt", "x");
  std::filesystem::remove(data.path() / "Levels" / "Level_1.json");
  EXPECT_TRUE(watch.Poll(now += 1s).empty());
  EXPECT_EQ(watch.Poll(now += 1s),
            (std::vector<std::string>{"Levels/Level_1.json", "Levels/Level_2.json"}));

  // What the program wrote itself is taken as it stands.
  test::WriteBytes(data / "game.json", R"({"a": 1})");
  watch.Rebase();
  EXPECT_TRUE(watch.Poll(now += 1s).empty());
  EXPECT_TRUE(watch.Poll(now += 1s).empty());
}

}  // namespace
}  // namespace sr
