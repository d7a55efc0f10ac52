/*
 * Runs a dress stand through its life in the game scene: hits add fill and wind rope pieces, wound
 * pieces go on adding fill until they wear off, and a full stand throws its dress and moves up a
 * level or, after the last dress, sinks. The fixture places a station first, so that a thrown
 * dress has a belt and a door to reach, and then a stand that is loaded after its first frame. The
 * tests hit the stand, let game time pass and read the result from its fields.
 */
#include <gtest/gtest.h>

#include <vector>

#include "economy_ui/ex_incremental_manager.h"
#include "fashion/dress_collectable_trigger.h"
#include "fashion/dress_controller.h"
#include "fashion/fashion_fixture.h"
#include "framework/ex_game_manager.h"
#include "platform/physics/collider.h"
#include "platform/render/skinned_renderer.h"
#include "platform/ui/image.h"

namespace sr {
namespace {

constexpr const char* kThreeDresses =
    R"("fillAmounts": [10, 20, 30], "dressColors": [[1, 0, 0], [0, 1, 0], [0, 0, 1]],
       "dressSpeed": 20, "ropePieces": 4)";

// A stand at z = 20 beside the track and, ahead of it, a station whose door stands at z = 40.
class DressStand : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Start();
    gm = EX_GameManager::Instance();
    station = &PlaceStation({30, 0, 30}, 5, 10);
    Place(kThreeDresses);
  }

  // Can be called again for a stand with other fields: `stand` then points at the new one. The
  // frame has to pass before Load, so that the stand's first-frame step has run.
  void Place(const char* fields) {
    stand = PlaceDressStand({30, 0, 20}, fields);
    ASSERT_NE(stand, nullptr);
    world.Frames(1);
    stand->Load();
  }

  Transform& Piece(int i) const { return *stand->_particles->GetChild(i); }
  float RopeScale(int i) const { return Piece(i).GetChild(0)->localScale().x; }
  // Needs both the active second child and the enabled skinned renderer, so a false result says
  // only that at least one of them is off.
  bool Attached(int i) const {
    return Piece(i).GetChild(1)->gameObject().activeSelf() &&
           Piece(i).gameObject().GetInChildren<SkinnedRenderer>(true)->enabled();
  }

  GameWorld world;
  EX_GameManager* gm = nullptr;
  PhaseController* station = nullptr;
  DressCollectable* stand = nullptr;
};

TEST_F(DressStand, RegistersAndLoadsAtTheEvolutionLevelOverTen) {
  ASSERT_FALSE(gm->dressCollectableList.empty());
  EXPECT_EQ(gm->dressCollectableList.back().get(), stand);
  // 25 over ten gives level 2, so the third entry of each list applies and the stand needs 30 to
  // fill.
  EX_IncrementalManager::Instance()->FindIncremental("Evolution")->level = 25;
  stand->Load();
  EXPECT_EQ(stand->level(), 2);
  EXPECT_EQ(stand->_startLevel, 2);
  EXPECT_FLOAT_EQ(stand->_maxFillAmount, 30);
  EXPECT_EQ(stand->_fashionScoreText->text, "+" + std::to_string(gm->dressFashionScores[2]));
  EXPECT_EQ(stand->_dressChildCount, 3);
}

TEST_F(DressStand, ARopePieceFillsUntilItWearsOff) {
  stand->gameObject().GetInChildren<DressCollectableTrigger>()->Hit(3);
  EXPECT_FLOAT_EQ(stand->_fillAmount, 3);
  EXPECT_EQ(stand->_ropeCount, 1);
  EXPECT_TRUE(stand->_stencil->activeSelf());
  EXPECT_TRUE(stand->_dresses->GetChild(0)->gameObject().activeSelf());
  world.Seconds(1.1f);
  EXPECT_FLOAT_EQ(RopeScale(0), 1);
  EXPECT_TRUE(Attached(0));

  world.Seconds(1);  // 2 s without a hit: 0.5 per second added, then the piece wears off
  EXPECT_NEAR(stand->_fillAmount, 4, 0.02f);
  EXPECT_EQ(stand->_ropeCount, 0);
  world.Seconds(2);
  // With no piece wound nothing adds fill, so it stays at 3 + 0.5 * 2 = 4, which the bar shows as
  // 4 of 10.
  EXPECT_NEAR(stand->_fillAmount, 4, 0.02f);
  EXPECT_FLOAT_EQ(RopeScale(0), 0);
  EXPECT_FALSE(Attached(0));
  EXPECT_NEAR(stand->_fillbar->fillAmount(), 0.4f, 0.01f);
}

TEST_F(DressStand, PiecesWearOffNewestFirstOnePerPeriod) {
  for (int i = 0; i < 3; ++i) stand->Hit(0);  // a hit of 0 still winds a piece
  EXPECT_EQ(stand->_ropeCount, 3);
  // Three pieces add 1.5 per second for 2 s, then two add 1.0 per second for 0.6 s, which makes
  // 3.6. That is well below the 10 of a full stand, so no throw disturbs the count.
  world.Seconds(2.6f);
  EXPECT_EQ(stand->_ropeCount, 2);
  EXPECT_NEAR(stand->_fillAmount, 1.5f * 2 + 1.0f * 0.6f, 0.05f);
  EXPECT_FALSE(Attached(2));
  EXPECT_TRUE(Attached(1));
  EXPECT_FLOAT_EQ(RopeScale(1), 1);
  world.Seconds(2);
  EXPECT_EQ(stand->_ropeCount, 1);
  EXPECT_FALSE(Attached(1));
  EXPECT_TRUE(Attached(0));
}

TEST_F(DressStand, AFullStandThrowsItsDressAndCarriesTheSurplus) {
  Transform* dress = stand->_dresses->GetChild(0);
  // The Ref turns false once the dress object is destroyed, which the last check relies on; a
  // plain pointer could not tell.
  const Ref<GameObject> thrown(&dress->gameObject());
  stand->Hit(12);
  EXPECT_TRUE(stand->_evolving);
  stand->Hit(5);  // ignored while the dress goes
  EXPECT_FLOAT_EQ(stand->_fillAmount, 12);
  world.Seconds(0.7f);
  EXPECT_FALSE(stand->_evolving);
  EXPECT_EQ(stand->level(), 1);
  EXPECT_FLOAT_EQ(stand->_maxFillAmount, 20);
  // 12 - 10 leaves 2, and the tolerance takes in what the wound pieces have added since.
  EXPECT_NEAR(stand->_fillAmount, 2, 0.25f);
  EXPECT_EQ(stand->_ropeCount, 2);  // the surplus winds a piece of its own
  EXPECT_EQ(stand->_dresses->childCount(), 2);
  EXPECT_TRUE(stand->_dresses->GetChild(0)->gameObject().activeSelf());  // the next dress
  EXPECT_EQ(stand->_fashionScoreText->text, "+" + std::to_string(gm->dressFashionScores[1]));

  // It rides the station's belt to the door and adds the points of the level it left at.
  world.Seconds(2);
  EXPECT_EQ(station->progressDoorController()->fashionScore(), gm->dressFashionScores[0]);
  world.Seconds(1);
  EXPECT_FALSE(thrown);
}

TEST_F(DressStand, TheLastDressSinksTheStandForGood) {
  // A single fill amount makes the first level the last one, so filling it leaves no next dress.
  Place(R"("fillAmounts": [10], "dressColors": [[1, 0, 0]], "ropePieces": 2)");
  stand->Hit(10);
  world.Seconds(0.3f);
  EXPECT_TRUE(stand->_maxed);
  EXPECT_TRUE(stand->_death);
  EXPECT_FALSE(stand->_collider->enabled());
  EXPECT_FALSE(stand->_stencil->activeSelf());
  EXPECT_FALSE(stand->_fillbar->transform().parent()->gameObject().activeSelf());
  EXPECT_EQ(stand->_ropeCount, 0);
  stand->Hit(4);
  EXPECT_FLOAT_EQ(stand->_fillAmount, 10);
  world.Seconds(0.5f);
  EXPECT_FLOAT_EQ(stand->transform().position().y, -4);
}

TEST_F(DressStand, TouchedStandsSinkAndStopFillingYetCountHits) {
  stand->Hit(2);
  stand->Interact();
  EXPECT_EQ(stand->_ropeCount, 0);
  stand->Hit(3);
  // The hit still counts, 2 + 3 = 5, but no piece adds to it during the following second.
  EXPECT_FLOAT_EQ(stand->_fillAmount, 5);
  world.Seconds(1);
  EXPECT_FLOAT_EQ(stand->_fillAmount, 5);
  EXPECT_FLOAT_EQ(stand->transform().position().y, -4);
}

TEST_F(DressStand, RopeColourClampsPastTheLastEvolveColour) {
  const std::vector<Color> colours{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
  gm->evolveColors = colours;
  gm->evolveDamages = {0, 5, 15, 40, 100, 250};
  struct Case {
    float damage;
    int colour;
  };
  // 40 reaches the fourth threshold and takes the fourth colour. 100 and 300 reach the fifth and
  // sixth, which have no colour, and both fall back to index 1 rather than to the last colour; a
  // damage below the first threshold takes index 0.
  for (const Case c :
       {Case{-1, 0}, Case{0, 0}, Case{5, 1}, Case{40, 3}, Case{100, 1}, Case{300, 1}}) {
    stand->SetColor(c.damage);
    EXPECT_EQ(stand->_color, colours[static_cast<std::size_t>(c.colour)]) << c.damage;
  }
  // Sets colour 3 first, so that colour 0 on the rope can come only from the hit.
  stand->SetColor(40);
  stand->Hit(0);
  Renderer* rope = Piece(0).GetChild(0)->GetChild(0)->gameObject().Get<Renderer>();
  EXPECT_EQ(rope->material().color, colours[0]);  // tinted by the hit's own damage, 0
}

}  // namespace
}  // namespace sr
