/*
 * Drives a placed spool gate through SetSpoolText, Hit and Interact, steps the world and reads
 * back its level, stamina, bar, texts and spools. The gate levels up when hits overfill its bar,
 * and a touch hands its spools to the character's spool places. Level and stamina are random, so
 * one test samples many gates and another scripts the draws. Tests that need exact bar fractions
 * first overwrite the stamina with a known number.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fashion/spool_controller.h"
#include "framework/ex_game_manager.h"
#include "platform/core/random.h"
#include "platform/physics/collider.h"
#include "platform/tween/tween_engine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/character_controller.h"
#include "player/player_controller.h"
#include "track/spool_fixture.h"
#include "track/spool_gate_controller.h"

namespace sr {
namespace {

constexpr float kFrame = 1.0f / 60;

class SpoolGate : public ::testing::Test {
 protected:
  void SetUp() override {
    world.StartWithoutLevel();  // the character as game.json makes it, without placeholders
    places = &*EX_GameManager::Instance()->player->characterController()->_spools;
    world.Seconds(0.3f);  // the carried spools' first pulse settles
  }

  SpoolGateController* Place(const std::string& fields = "") {
    GameObject& object = PlaceSpoolElement("SpoolGate", {0, 0, 40}, fields);
    world.Frames(1);
    return object.Get<SpoolGateController>();
  }

  // Call it before Interact: that moves the spools out of the gate and under the character's
  // places, where this search would no longer find them.
  std::vector<SpoolController*> GateSpools(SpoolGateController& gate) const {
    std::vector<SpoolController*> spools;
    gate.currentSpools()->gameObject().GetAllInChildren(spools);
    return spools;
  }
  // The place's own spool is child 0; spools taken over from a gate come after it or beneath it.
  SpoolController& PlaceSpool(int place) const {
    return *places->GetChild(place)->GetChild(0)->gameObject().Get<SpoolController>();
  }

  GameWorld world;
  Transform* places = nullptr;
};

TEST_F(SpoolGate, SetUpShowsTheVariantLevelAndSpoolDamage) {
  SpoolGateController* gate = Place(R"("spools": 3, "level": 3)");
  // Variants are ordered by spool count from one, so three spools are the child at index 2.
  ASSERT_EQ(gate->currentSpools(), gate->_spools->GetChild(2));
  EXPECT_TRUE(gate->currentSpools()->gameObject().activeSelf());
  EXPECT_FALSE(gate->_spools->GetChild(0)->gameObject().activeSelf());
  EXPECT_GE(gate->_maxStamina, 9);
  EXPECT_LE(gate->_maxStamina, 15);
  EXPECT_EQ(gate->_currentText->text, "3");
  EXPECT_EQ(gate->_nextText->text, "4");
  EXPECT_FLOAT_EQ(gate->_fillBar->fillAmount(), 0);
  const std::vector<SpoolController*> spools = GateSpools(*gate);
  ASSERT_EQ(spools.size(), 3u);
  for (const SpoolController* spool : spools) {
    EXPECT_FLOAT_EQ(spool->damage(), 3);
    EXPECT_EQ(spool->_damageText->text, "3");
  }
  gate->_spoolLevel = 2.5f;
  // A player level of 0 is below 2.5, so the level stays and just the texts and the stamina are
  // redone.
  gate->SetSpoolText(0);
  EXPECT_EQ(gate->_currentText->text, "2.5");
  EXPECT_EQ(spools[0]->_damageText->text, "2.5");  // the gate's general text, not the spool's own
}

TEST_F(SpoolGate, PlayerLevelOnlyRaisesTheGateAndRedrawsItsStamina) {
  struct Case {
    float playerLevel;
    float low, high;
  };
  // A gate placed without fields has level 2: player level 1 leaves it there, while 4 lifts it to
  // 4 or 5.
  for (const Case c : {Case{1, 2, 2}, Case{4, 4, 5}}) {
    bool sawLow = false, sawHigh = false;
    float firstStamina = 0;
    bool staminaChanged = false;
    // Sixty gates make it practically certain that both halves of the level roll turn up.
    for (int i = 0; i < 60; ++i) {
      SpoolGateController* gate = Place();
      const float before = gate->_maxStamina;
      gate->SetSpoolText(c.playerLevel);
      EXPECT_GE(gate->_spoolLevel, c.low);
      EXPECT_LE(gate->_spoolLevel, c.high);
      sawLow |= gate->_spoolLevel == c.low;
      sawHigh |= gate->_spoolLevel == c.high;
      EXPECT_GE(gate->_maxStamina, 3 * gate->_spoolLevel);
      EXPECT_LE(gate->_maxStamina, 5 * gate->_spoolLevel);
      if (i == 0) firstStamina = before;
      staminaChanged |= gate->_maxStamina != firstStamina;
    }
    EXPECT_TRUE(sawLow && sawHigh) << c.playerLevel;
    EXPECT_TRUE(staminaChanged) << c.playerLevel;
  }
}

// With the draws scripted: the first decides the level (0..49 keeps the player's, 50..99 one
// above), the next is the stamina between 3 and 5 times the level; a gate already at or above the
// player's level draws only its stamina.
TEST_F(SpoolGate, LevelRollSplitsAtFiftyAndStaminaIsTheNextDraw) {
  struct Case {
    float before, playerLevel;
    double roll, stamina;
    float level, maxStamina;
    std::size_t draws;
  };
  // A scripted stamina beyond the range ends at its nearest limit: 99 at level 5 gives 5 x 5 = 25,
  // and 1 at level 4 gives 3 x 4 = 12. In the last two cases no level is rolled, so the first
  // number, 13.5 or 19, becomes the stamina.
  const Case cases[] = {
      {2, 4, 0, 13, 4, 13, 2},      {2, 4, 49, 12.5, 4, 12.5f, 2}, {2, 4, 50, 15, 5, 15, 2},
      {2, 4, 59, 20, 5, 20, 2},     {2, 4, 99, 99, 5, 25, 2},      {2, 4, 49, 1, 4, 12, 2},
      {4, 4, 13.5, 0, 4, 13.5f, 1}, {6, 4, 19, 0, 6, 19, 1},
  };
  SpoolGateController* gate = Place();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "roll " << c.roll << " before " << c.before);
    gate->_spoolLevel = c.before;
    Rng().Script({c.roll, c.stamina});
    gate->SetSpoolText(c.playerLevel);
    EXPECT_FLOAT_EQ(gate->_spoolLevel, c.level);
    EXPECT_FLOAT_EQ(gate->_maxStamina, c.maxStamina);
    // Two numbers are scripted, so two minus those left is how many the call took.
    EXPECT_EQ(2 - Rng().ScriptedLeft(), c.draws);
  }
}

TEST_F(SpoolGate, HitsFillAndAnExactlyFullBarDoesNotEvolve) {
  SpoolGateController* gate = Place();
  gate->_maxStamina = 10;
  gate->Hit(4);
  EXPECT_TRUE(Tweens().IsRunning("increase" + std::to_string(gate->instanceId())));
  world.Seconds(0.1f);
  // Landing 0.1 s into the first fill, this hit completes that fill at once, which is why the bar
  // reads 4 of 10 right after it.
  gate->Hit(6);
  EXPECT_FLOAT_EQ(gate->_fillBar->fillAmount(), 0.4f);
  world.Seconds(0.31f);  // the drain starts as the fill ends
  EXPECT_NEAR(gate->_fillBar->fillAmount(), 1, 0.01f);
  EXPECT_FALSE(gate->evolving());
  EXPECT_FLOAT_EQ(gate->_spoolLevel, 2);
}

// Drain: 0.3 s after the last hit, over fill x min(2 x stamina, 20) seconds.
TEST_F(SpoolGate, BarDrainsAfterTheLastHit) {
  // Half a bar drains in 0.5 x min(8, 20) = 4 s at stamina 4 and in 0.5 x min(30, 20) = 10 s at
  // stamina 15.
  for (const auto& [stamina, drain] : {std::pair{4.0f, 4.0f}, std::pair{15.0f, 10.0f}}) {
    SpoolGateController* gate = Place();
    gate->_maxStamina = stamina;
    gate->Hit(stamina / 2);
    world.Seconds(0.31f);
    EXPECT_NEAR(gate->_fillBar->fillAmount(), 0.5f, 0.01f);
    // This stops about 0.19 s before the drain ends, and the next step goes about 0.06 s past it.
    world.Seconds(drain - 0.2f);
    EXPECT_GT(gate->_fillBar->fillAmount(), 0) << stamina;
    world.Seconds(0.25f);
    EXPECT_FLOAT_EQ(gate->_fillBar->fillAmount(), 0) << stamina;
    EXPECT_FALSE(Tweens().IsRunning(gate->drainId()));
  }
}

TEST_F(SpoolGate, OverfillRaisesTheLevelAndCarriesTheExcess) {
  SpoolGateController* gate = Place();
  gate->_maxStamina = 10;
  gate->_fillBar->fillAmount(0.5f);
  gate->Hit(12);  // 17 of 10: t = 0.1, 7 carried over
  EXPECT_TRUE(gate->evolving());
  // Two frames short of t, then two frames past it, so the rise is pinned to t without depending
  // on the exact frame.
  world.Seconds(0.1f - 2 * kFrame);
  EXPECT_FLOAT_EQ(gate->_spoolLevel, 2);
  gate->Hit(50);  // ignored while evolving
  world.Seconds(4 * kFrame);
  EXPECT_FLOAT_EQ(gate->_spoolLevel, 3);
  EXPECT_EQ(gate->_currentText->text, "3");
  EXPECT_EQ(gate->_nextText->text, "4");
  EXPECT_FLOAT_EQ(GateSpools(*gate)[0]->damage(), 3);
  const float stamina = gate->_maxStamina;
  EXPECT_GE(stamina, 9);
  EXPECT_LE(stamina, 15);
  world.Seconds(0.1f);
  EXPECT_FALSE(gate->evolving());
  // The new stamina is at least 3 x 3 = 9, so the 7 left over cannot overfill the bar a second
  // time.
  EXPECT_FLOAT_EQ(gate->currentStamina(), 7);
  world.Seconds(0.31f);
  EXPECT_NEAR(gate->_fillBar->fillAmount(), 7 / stamina, 0.01f);
}

TEST_F(SpoolGate, SpoolsTakeOverThePlaceholdersOneAfterAnother) {
  SpoolGateController* gate = Place(R"("spools": 3, "level": 6)");
  // Marking the spools of places 1 to 3 as clones makes them placeholders; place 0 keeps its own
  // spool and its damage of 1.
  for (int i = 1; i <= 3; ++i) PlaceSpool(i).isClone = true;
  const std::vector<SpoolController*> spools = GateSpools(*gate);
  std::vector<Vec3> starts;
  gate->Interact();
  EXPECT_FALSE(gate->gameObject().Get<Collider>()->enabled());
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(spools[static_cast<std::size_t>(i)]->transform().parent(),
              &PlaceSpool(i + 1).transform());
    starts.push_back(spools[static_cast<std::size_t>(i)]->transform().localPosition());
  }
  world.Seconds(0.05f);
  EXPECT_NE(spools[0]->transform().localPosition(), starts[0]);  // flying from the start
  EXPECT_EQ(spools[1]->transform().localPosition(), starts[1]);  // waits 0.1 s
  EXPECT_EQ(spools[2]->transform().localPosition(), starts[2]);
  world.Seconds(0.7f);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_FLOAT_EQ(PlaceSpool(i).damage(), 6) << i;
    EXPECT_FALSE(PlaceSpool(i).isClone) << i;
    EXPECT_EQ(places->GetChild(i)->childCount(), 1) << i;  // the gate spool is gone
  }
  EXPECT_FLOAT_EQ(PlaceSpool(0).damage(), 1);
  EXPECT_FLOAT_EQ(gate->transform().position().y, -5);
}

TEST_F(SpoolGate, WithoutPlaceholdersTheFirstSingleSpoolPlaceTakesThemAll) {
  SpoolGateController* gate = Place(R"("spools": 2)");
  const std::vector<SpoolController*> spools = GateSpools(*gate);
  gate->Interact();
  const Vec3 start = spools[1]->transform().localPosition();
  Transform* first = places->GetChild(0);
  // Its own spool plus the gate's two; with no placeholder to fill, the second place stays
  // untouched.
  EXPECT_EQ(first->childCount(), 3);
  EXPECT_EQ(places->GetChild(1)->childCount(), 1);
  world.Seconds(0.05f);
  EXPECT_EQ(spools[1]->transform().localPosition(), start);  // the second waits 0.1 s
  world.Seconds(0.6f);
  for (SpoolController* s : spools) {
    EXPECT_EQ(s->transform().parent(), first);
    EXPECT_NEAR(glm::distance(s->transform().localPosition(), Vec3(0, 0, 0.25f)), 0, 1e-5f);
    EXPECT_NEAR(s->transform().localScale().x, 1, 1e-5f);
  }
}

}  // namespace
}  // namespace sr
