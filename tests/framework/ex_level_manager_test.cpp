#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "content/levels/level_loader.h"
#include "framework/dp_manager.h"
#include "framework/ex_level_manager.h"
#include "framework/level_assets.h"
#include "platform/core/random.h"
#include "support/game_world.h"

namespace sr {
namespace {

// The real loader, with every requested asset path noted.
class LevelSelection : public ::testing::Test {
 protected:
  void NoteRequests() {
    LevelAssets::SetLoader([this](std::string_view path) {
      requested.emplace_back(path);
      return LoadLevelAsset(path, ShippedData());
    });
  }
  // Loads scene 0 with the stored counter and order, the first random draws scripted to
  // `draws`; returns the asset path it asked for.
  std::string LoadWith(int counter, const std::string* order = nullptr,
                       std::initializer_list<double> draws = {}) {
    GameWorld world;
    world.engine.random().Script(draws);
    NoteRequests();  // in place of the plain loader InstallGame set
    world.memory_.SetInt("level", counter);
    if (order) world.memory_.SetString("levels", *order);
    requested.clear();
    world.engine.time().timeScale = 0;
    world.engine.LoadScene(0);
    EXPECT_EQ(world.engine.time().timeScale, 1.0f) << "a level always starts at normal speed";
    const EX_LevelManager* lm = EX_LevelManager::Instance();
    drawn = lm ? lm->levelnumber : -1;
    count = lm ? lm->levelCount : -1;
    return requested.empty() ? std::string() : requested.back();
  }
  std::vector<std::string> requested;
  int drawn = 0, count = 0;
};

TEST_F(LevelSelection, DefaultOrderMapsCountersThenDrawsAtRandom) {
  // Counter 4 asks for Level_2 again: the default order repeats names, so a position in it is not
  // a level number.
  const char* expected[] = {"Levels/Level_1", "Levels/Level_2", "Levels/Level_3", "Levels/Level_4",
                            "Levels/Level_2"};
  // The code's default order; the shipped game.json names its own (below).
  const std::string defaults = DPManager::kDefaultLevels;
  for (int counter = 0; counter < 5; ++counter)
    EXPECT_EQ(LoadWith(counter, &defaults), expected[counter]) << counter;
  EXPECT_EQ(count, 91);
  // The order has 91 entries, so 90 is the last counter it maps and 91 is the first to draw.
  for (int counter : {91, 92, 500}) {
    const std::string path = LoadWith(counter, &defaults);
    EXPECT_GE(drawn, 0);
    EXPECT_LT(drawn, 91);
    // The path is predicted from the index the manager reports, so the check holds for whichever
    // entry came up.
    const std::vector<std::string> order =
        EX_LevelManager::SplitLevelOrder(DPManager::kDefaultLevels);
    EXPECT_EQ(path, "Levels/Level_" + order[static_cast<std::size_t>(drawn)]) << counter;
  }
}

// Past the end the pick is the draw itself, made afresh on every load: a counter that maps
// through the order (counter % entries) would load other levels.
TEST_F(LevelSelection, PastTheEndEveryLoadPlaysTheEntryItDraws) {
  const std::string defaults = DPManager::kDefaultLevels;
  const std::vector<std::string> order = EX_LevelManager::SplitLevelOrder(defaults);
  struct Case {
    int counter;
    int draw;
  };
  // The same counter, 91, loads entry 57 or entry 3 depending on the draw. 92 % 91 is 1 and 500 %
  // 91 is 45, yet entries 0 and 90 are expected, which are also the two ends of the range.
  for (const Case c : {Case{91, 57}, Case{91, 3}, Case{92, 0}, Case{500, 90}}) {
    EXPECT_EQ(LoadWith(c.counter, &defaults, {static_cast<double>(c.draw)}),
              "Levels/Level_" + order[static_cast<std::size_t>(c.draw)])
        << c.counter << " drawing " << c.draw;
    EXPECT_EQ(drawn, c.draw);
  }
  // Within the order the counter decides, whatever a draw would give.
  EXPECT_EQ(LoadWith(2, &defaults, {57}), "Levels/Level_3");
  // No draw is recorded while the counter is inside the order, so the index stays 0 although 57
  // was scripted.
  EXPECT_EQ(drawn, 0);
}

TEST_F(LevelSelection, ShippedOrderPlaysTheTwentyLevelsInTurn) {
  // First, middle and last counters: 0, 9 and 19 give levels 1, 10 and 20.
  for (int counter : {0, 9, 19})
    EXPECT_EQ(LoadWith(counter), "Levels/Level_" + std::to_string(counter + 1));
  EXPECT_EQ(count, 20);
}

TEST_F(LevelSelection, StoredOrderOfTwoAndAnEmptyOrder) {
  const std::string two = "5,6";
  EXPECT_EQ(LoadWith(0, &two), "Levels/Level_5");
  EXPECT_EQ(LoadWith(1, &two), "Levels/Level_6");
  // Counter 2 is just past two entries. The draw is not scripted here, so either level is right as
  // long as it matches the reported index.
  const std::string drawnPath = LoadWith(2, &two);
  EXPECT_EQ(drawnPath, drawn == 0 ? "Levels/Level_5" : "Levels/Level_6");
  const std::string empty;
  LogCapture log;  // an empty order names a level file that does not exist
  // Splitting an empty string gives one empty name, so the count is 1 and the path is the bare
  // prefix.
  EXPECT_EQ(LoadWith(0, &empty), "Levels/Level_");
  EXPECT_EQ(log.Count("Level asset 'Levels/Level_' is missing"), 1);
  EXPECT_EQ(count, 1);
  // Two commas separate three empty names; empty pieces are kept. Spaces are kept as well, so " 2"
  // stays a different name from "2".
  EXPECT_EQ(EX_LevelManager::SplitLevelOrder(",,"), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(EX_LevelManager::SplitLevelOrder(" 1, 2"), (std::vector<std::string>{" 1", " 2"}));
}

TEST(LevelCatalogue, IndexOperationsLogTheirFixedTexts) {
  Engine engine;
  auto& lm = NewObject("Levels").Add<LevelManager<EX_LevelManager, EX_Level>>();
  LogCapture log;
  EXPECT_EQ(lm.CurrentLevel(), nullptr);
  EXPECT_EQ(lm.LoadLevel(0), nullptr);
  lm.levels.push_back(std::make_shared<EX_Level>());
  lm.levels.push_back(std::make_shared<EX_Level>());
  EXPECT_EQ(lm.LoadLevel(1), lm.levels[1].get());
  // With two levels, moving on from index 1 wraps to 0, and the next call returns to 1.
  EXPECT_EQ(lm.NextLevel(), lm.levels[0].get());
  EXPECT_EQ(lm.NextLevel(), lm.levels[1].get());
  EXPECT_EQ(lm.LoadLevel(-1), nullptr);
  // The refused index -1 left the current index where it was.
  EXPECT_EQ(lm.CurrentLevelIndex(), 1);
  EXPECT_EQ(log.Count("Level is null"), 1);
  EXPECT_EQ(log.Count("Invalid Level Index"), 2);
  EXPECT_EQ(log.Count("End Of Level Count"), 1);
}

}  // namespace
}  // namespace sr
