#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy_ui/ex_incremental_manager.h"
#include "fashion/fashion_bar_controller.h"
#include "framework/ex_game_manager.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/character_controller.h"
#include "player/player_controller.h"
#include "support/game_world.h"
#include "track/gate_fixture.h"

namespace sr {
namespace {

constexpr Color kLit = FashionBarController::kLit;
constexpr Color kDark = FashionBarController::kDark;

// The shipped fashion bar has four bars.
std::vector<Color> Lights(const FashionBarController& bar) {
  std::vector<Color> lights;
  for (Transform* piece : bar._fashionBar->children())
    lights.push_back(piece->GetChild(1)->gameObject().Get<Image>()->color);
  return lights;
}

int ActiveOutfit(const CharacterController& rig) {
  for (Transform* outfit : rig._outfits->children())
    if (outfit->gameObject().activeSelf()) return outfit->siblingIndex();
  return -1;
}

class FashionBar : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Start();
    gm = EX_GameManager::Instance();
    bar = gm->fashionBarController.get();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->_fashionBar->childCount(), 4);
    rig = gm->player->characterController();
  }

  // Loads `level` and `score`, lets the lights settle and clears the rig's evolve request.
  void Load(int level, int score) {
    bar->LoadFashionScore(level, score);
    world.Seconds(0.3f);
    rig->EndEvolve();
  }

  GameWorld world;
  EX_GameManager* gm = nullptr;
  FashionBarController* bar = nullptr;
  CharacterController* rig = nullptr;
};

TEST_F(FashionBar, AFullRowAddsALevelThenDarkensAndRelightsTheLeftover) {
  Load(3, 2);
  EXPECT_EQ(Lights(*bar), (std::vector<Color>{kLit, kLit, kDark, kDark}));
  bar->IncreaseFashionScore(3, 0);  // 2 + 3: one row off, 1 left
  EXPECT_EQ(bar->fashionLevel(), 4);
  EXPECT_FLOAT_EQ(bar->fashionScore(), 1);
  EXPECT_EQ(bar->_fashionLevelText->text, "3");  // shown once bars 2 and 3 have started
  world.Seconds(0.15f);
  EXPECT_EQ(bar->_fashionLevelText->text, "4");
  EXPECT_FALSE(rig->evolving());  // 4 is no multiple of 5
  world.Seconds(0.16f);           // every bar lit; the darkening starts 0.2 s after the level
  EXPECT_EQ(Lights(*bar), std::vector<Color>(4, kLit));
  world.Seconds(1);
  EXPECT_EQ(Lights(*bar), (std::vector<Color>{kLit, kDark, kDark, kDark}));
}

TEST_F(FashionBar, TheRigEvolvesByTheOutfitAfterARowAndByTheLevelOtherwise) {
  struct Case {
    int level, score, addScore, addLevel;
    int levelAfter;
    int evolveTo;  // -1: no evolve
  };
  const Case cases[] = {
      {4, 3, 1, 0, 5, 1},  // a row to level 5: outfit 1, once the last bar has started
      {9, 3, 1, 0, 10, 2},
      {4, 1, 1, 1, 5, 5},  // a station's level without a row: the level itself, at once
      {6, 0, 0, 2, 8, 8},
      {3, 1, 1, 0, 3, -1},
  };
  for (const Case& c : cases) {
    Load(c.level, c.score);
    const bool row = c.score + c.addScore >= 4;
    bar->IncreaseFashionScore(c.addScore, c.addLevel);
    EXPECT_EQ(bar->fashionLevel(), c.levelAfter) << c.level;
    if (row) {
      EXPECT_FALSE(rig->evolving()) << c.level;
      world.Seconds(0.1f);
    }
    if (c.evolveTo >= 0) {
      EXPECT_TRUE(rig->evolving()) << c.level;
      EXPECT_EQ(rig->level(), c.evolveTo) << c.level;
    } else {
      world.Seconds(0.3f);
      EXPECT_FALSE(rig->evolving()) << c.level;
    }
    world.Seconds(1.5f);
  }
}

TEST_F(FashionBar, AStationLevelWithNoPointsLeavesTheBarsAlone) {
  Load(1, 2);
  bar->IncreaseFashionScore(0, 2);
  world.Seconds(0.5f);
  EXPECT_EQ(bar->fashionLevel(), 3);
  EXPECT_EQ(Lights(*bar), (std::vector<Color>{kLit, kLit, kDark, kDark}));
}

TEST_F(FashionBar, FashionGatesFollowTheLevel) {
  std::vector<GateBehaviour*> gates =
      PlaceGateGroup({60, 0, 0}, R"([{"type": "Damage", "value": 0, "fashion": 2}])");
  world.Frames(1);
  Load(1, 0);
  Image* marker = gates[0]->fashionScores->GetChild(0)->GetChild(1)->gameObject().Get<Image>();
  EXPECT_EQ(marker->color, (Color{1, 0, 0, 1}));
  bar->IncreaseFashionScore(0, 1);
  EXPECT_EQ(marker->color, (Color{0, 1, 0, 1}));
}

TEST_F(FashionBar, TheFinishHidesTheBar) {
  Scene& scene = CurrentScene();
  GameObject& finish = scene.CreateObject("Finish");
  finish.tag("Finish");
  finish.transform().position(gm->player->transform().position());
  finish.Add<BoxCollider>().isTrigger = true;
  world.Frames(3);
  EXPECT_FALSE(bar->gameObject().activeSelf());
  EXPECT_EQ(bar->fashionLevel(), 0);  // still readable by the level-end doors
}

// The stored Evolution level L with rate R gives level 2L / R and score 2L mod R at load.
TEST(FashionBarLoad, StartsFromTheStoredEvolutionUpgrade) {
  struct Case {
    int evolution;
    int level, score;
    int outfit;
  };
  for (const Case c : {Case{7, 3, 2, 0}, Case{13, 6, 2, 1}}) {
    MemorySettingsStore store;
    store.SetInt("IncEvolutionLevel", c.evolution);
    store.SetFloat("Currency", 1e9f);
    GameWorld world(&store);
    world.Start();
    world.Seconds(0.3f);
    FashionBarController* bar = EX_GameManager::Instance()->fashionBarController.get();
    EXPECT_EQ(bar->fashionLevel(), c.level) << c.evolution;
    EXPECT_FLOAT_EQ(bar->fashionScore(), static_cast<float>(c.score));
    EXPECT_EQ(bar->_fashionLevelText->text, std::to_string(c.level));
    EXPECT_EQ(Lights(*bar), (std::vector<Color>{kLit, kLit, kDark, kDark}));
    EXPECT_EQ(ActiveOutfit(*EX_GameManager::Instance()->player->characterController()), c.outfit);

    // A purchase adds two points: 2 + 2 fills the row of four.
    EX_IncrementalManager::Instance()->BuyIncremental("Evolution");
    EXPECT_EQ(bar->fashionLevel(), c.level + 1) << c.evolution;
    EXPECT_FLOAT_EQ(bar->fashionScore(), 0);
  }
}

}  // namespace
}  // namespace sr
