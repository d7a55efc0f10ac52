/*
 * Drives stat gates inside the headless game and checks what a player would see and gain: texts,
 * colours, locks, requirements and the value handed over. The fixture tests place gates, mostly
 * from JSON, let one frame pass for set-up, then call Hit and Interact directly instead of firing
 * shots or moving the runner. Hit works on the value or on a lock, while Interact passes the value
 * to PlayerStatManager and sinks the group. The last test needs no game: it feeds faulty JSON to
 * the element reader and compares the problems collected.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/dp_manager.h"
#include "framework/ex_game_manager.h"
#include "gate_fixture.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "platform/render/renderer.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/player_stat_manager.h"

namespace sr {
namespace {

// The real game, paused, with test gates far to the side of the track.
class Gates : public ::testing::Test {
 protected:
  void SetUp() override { world.Start(); }

  // Wraps the object in brackets, so a lone gate goes through the same group builder as several
  // gates do.
  GateBehaviour& One(const std::string& gateJson) { return *Group("[" + gateJson + "]").at(0); }
  std::vector<GateBehaviour*> Group(const std::string& gatesJson) {
    auto gates = PlaceGateGroup({40, 0, 10}, gatesJson);
    // PlaceGateGroup leaves set-up to the next frame, so texts, colours and lock values can be
    // checked once this frame has run.
    world.Frames(1);  // set-up
    return gates;
  }

  static Color GateMaterialColor(const GateBehaviour& g) {
    return g.GateObject->Get<Renderer>()->material().color;
  }
  static Color LimitMaterialColor(const GateBehaviour& g) {
    return g.LimitedObject->Get<Renderer>()->material().color;
  }
  // Looks at the whole parent chain, so an active object under an inactive parent counts as
  // hidden. A reference that is not set counts as hidden too.
  static bool Shown(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }

  LogCapture log;
  GameWorld world;
};

// The number is cut toward zero for display, but the colour follows the uncut value: -0.5 shows
// "0" and still takes entry 0, while an exact 0 takes entry 1. FireRate and Range carry a percent
// sign, Damage does not. A value of 3e9 does not fit an int and shows the largest one, 2147483647.
TEST_F(Gates, APlainGateShowsItsTitleAndWholeValueColouredBySign) {
  struct Case {
    const char* type;
    float value;
    const char* title;
    const char* shown;
    int sign;  // index into the two-entry lists
  };
  const Case cases[] = {
      {"FireRate", 2.9f, "FIRE RATE", "+2%", 1},
      {"Damage", -2.9f, "DAMAGE", "-2", 0},
      {"Range", 0, "RANGE", "0%", 1},
      {"Damage", -0.5f, "DAMAGE", "0", 0},
      {"FireRate", 3e9f, "FIRE RATE", "+2147483647%", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.value));
    // std::to_string writes a float with six decimals, such as 2.900000, which is a valid JSON
    // number even for 3e9.
    GateBehaviour& gate = One(R"({"type": ")" + std::string(c.type) + R"(", "value": )" +
                              std::to_string(c.value) + "}");
    EXPECT_EQ(gate.GateTitleText->text, c.title);
    EXPECT_EQ(gate.GateValueText->text, c.shown);
    EXPECT_EQ(GateMaterialColor(gate), gate.GateMaterials[c.sign].color);
    EXPECT_EQ(gate.GateBG->color, gate.GateColors[c.sign]);
    EXPECT_FALSE(Shown(gate.GateHolder));
    EXPECT_TRUE(Shown(gate.Gate));
    EXPECT_TRUE(Shown(gate.GateCanvas));
    // A plain gate lets its value text grow to 1; a limited gate, which also shows its step, stops
    // at 0.75.
    EXPECT_FLOAT_EQ(gate.GateValueText->maxFontSize, 1);
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The value goes from -5 to -2 and then to 2.5. The first shot leaves the sign alone, so the
// colour must stay; the second crosses zero and must switch both the material and the background.
// A positive Damage value is shown without a plus.
TEST_F(Gates, ShootingAPlainGateAddsTheShotsDamageAndRecolours) {
  GateBehaviour& gate = One(R"({"type": "Damage", "value": -5})");
  EXPECT_EQ(GateMaterialColor(gate), gate.GateMaterials[0].color);
  gate.Hit(3);
  EXPECT_FLOAT_EQ(gate.GateValue(), -2);
  EXPECT_EQ(GateMaterialColor(gate), gate.GateMaterials[0].color);
  gate.Hit(4.5f);
  EXPECT_FLOAT_EQ(gate.GateValue(), 2.5f);
  EXPECT_EQ(gate.GateValueText->text, "2");
  EXPECT_EQ(GateMaterialColor(gate), gate.GateMaterials[1].color);
  EXPECT_EQ(gate.GateBG->color, gate.GateColors[1]);
}

// Shots of 1 and 40 each add one step, so 0.5 becomes 4.5 with a step of 2, stays 0.5 with 0, and
// falls to -2.5 with -1.5. A step of 0 still makes the gate a limited one, with its label shown
// and the colour of entry 1.
TEST_F(Gates, ALimitedGateAddsItsStepWhateverTheDamageAndShowsDecimals) {
  struct Case {
    float limit;
    const char* label;
    int sign;
  };
  for (const Case& c : {Case{2, "+2", 1}, Case{0, "0", 1}, Case{-1.5f, "-1.5", 0}}) {
    SCOPED_TRACE(c.label);
    GateBehaviour& gate =
        One(R"({"type": "Range", "value": 0.5, "limit": )" + std::to_string(c.limit) + "}");
    EXPECT_TRUE(Shown(gate.LimitHolder));
    EXPECT_TRUE(Shown(gate.LimitText->gameObject()));
    EXPECT_EQ(gate.LimitText->text, c.label);
    EXPECT_EQ(gate.LimitText->color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(gate.GateValueText->text, "+0.5%");
    EXPECT_FLOAT_EQ(gate.GateValueText->maxFontSize, 0.75f);
    EXPECT_EQ(LimitMaterialColor(gate), gate.LimitedMaterials[c.sign].color);
    gate.Hit(1);
    gate.Hit(40);
    EXPECT_FLOAT_EQ(gate.GateValue(), 0.5f + 2 * c.limit);
  }
  // A quarter step checks that two decimals survive in the text, where a plain gate would cut the
  // value to 0.
  GateBehaviour& gate = One(R"({"type": "Range", "value": 0, "limit": 0.25})");
  gate.Hit(7);
  EXPECT_EQ(gate.GateValueText->text, "+0.25%");
}

// Damage first wears down the lock: 10 goes to 6, 3, 1, 0.5 and 0, while the value stays at 5
// throughout, the opening shot included. Until then the locked canvas replaces the normal one, the
// step is hidden, and both materials use their locked colours.
TEST_F(Gates, LockedGateOpensAtExactlyZeroAndThatShotAddsNothing) {
  GateBehaviour& gate = One(R"({"type": "FireRate", "value": 5, "lock": 10, "limit": 2})");
  const Color locked = gate.LockedGateMaterial.color;
  EXPECT_TRUE(Shown(gate.LockedGateCanvas));
  EXPECT_FALSE(Shown(gate.GateCanvas));
  EXPECT_FALSE(Shown(gate.LimitHolder));
  EXPECT_EQ(GateMaterialColor(gate), locked);
  EXPECT_EQ(LimitMaterialColor(gate), gate.LockedLimitedGateMaterial.color);
  EXPECT_FLOAT_EQ(gate.LockedGateSlider->fillAmount(), 1);

  // A lock still holds at 1 and at 0.5: only 0 opens it.
  const std::pair<float, float> shots[] = {{4, 6}, {3, 3}, {2, 1}, {0.5f, 0.5f}, {0.5f, 0}};
  for (const auto& [damage, left] : shots) {
    // Checked before each hit, so the lock must still hold when the last shot arrives with 0.5
    // left.
    EXPECT_TRUE(gate.isLockedGate) << left;
    gate.Hit(damage);
    EXPECT_FLOAT_EQ(gate.LockedGateValue(), left);
    EXPECT_FLOAT_EQ(gate.LockedGateSlider->fillAmount(), left / 10);
    EXPECT_FLOAT_EQ(gate.GateValue(), 5);
  }
  EXPECT_FALSE(gate.isLockedGate);
  EXPECT_FALSE(Shown(gate.LockedGateCanvas));
  EXPECT_TRUE(Shown(gate.GateCanvas));
  EXPECT_TRUE(Shown(gate.LimitHolder));
  EXPECT_EQ(gate.LimitText->text, "+2");
  EXPECT_EQ(gate.GateValueText->text, "+5%");
  EXPECT_EQ(gate.GateTitleText->text, "FIRE RATE");
  EXPECT_EQ(GateMaterialColor(gate), gate.GateMaterials[1].color);
  EXPECT_EQ(LimitMaterialColor(gate), gate.LimitedMaterials[1].color);
  gate.Hit(4);  // open now: the limit step
  EXPECT_FLOAT_EQ(gate.GateValue(), 7);
}

// The authored lock of 10 is scaled by the stored multiplier if there is one, otherwise by the
// DPManager field. A stored 0.5 beats a field of 3 and gives 5; with nothing stored, the field of
// 3 gives 30. The slider's maximum is scaled as well, so the bar starts full in each case.
TEST_F(Gates, TheStoredLockMultiplierOverridesTheDesignParameter) {
  struct Case {
    bool stored;
    float storedValue;
    float field;
    float lock;
  };
  for (const Case& c : {Case{false, 0, 1, 10}, Case{true, 2, 1, 20}, Case{false, 0, 3, 30},
                        Case{true, 0.5f, 3, 5}}) {
    SCOPED_TRACE(c.lock);
    // All cases share one settings store, so the key has to be deleted where none is wanted;
    // otherwise the 2 stored by the second case would still apply in the third.
    if (c.stored)
      Settings().SetFloat("LockedGateMultiplier", c.storedValue);
    else
      Settings().DeleteKey("LockedGateMultiplier");
    DPManager::Instance()->LockedGateMultiplier = c.field;
    GateBehaviour& gate = One(R"({"type": "Range", "value": 1, "lock": 10})");
    EXPECT_FLOAT_EQ(gate.LockedGateValue(), c.lock);
    EXPECT_FLOAT_EQ(gate._lockedGateMaxValue, c.lock);
    EXPECT_FLOAT_EQ(gate.LockedGateSlider->fillAmount(), 1);
  }
}

// The 97 points of damage left over after a lock of 3 are dropped: they neither make the lock
// negative nor reach the value, which stays at 1.
TEST_F(Gates, ALockNeverGoesBelowZero) {
  GateBehaviour& gate = One(R"({"type": "Range", "value": 1, "lock": 3})");
  gate.Hit(100);
  EXPECT_EQ(gate.LockedGateValue(), 0);
  EXPECT_FALSE(gate.isLockedGate);
  EXPECT_FLOAT_EQ(gate.GateValue(), 1);
}

// The shot raises the middle gate from 30 to 32, and passing it adds 32 * 5 = 160 to the damage
// stat alone.
TEST_F(Gates, PassingHandsTheValueToItsStatAndSinksTheWholeGroup) {
  PlayerStatManager& stats = *PlayerStatManager::Instance();
  auto gates = Group(R"([{"x": -3, "type": "FireRate", "value": 20},
                         {"x": 0, "type": "Damage", "value": 30},
                         {"x": 3, "type": "Range", "value": 40}])");
  ASSERT_EQ(gates.size(), 3u);
  gates[1]->Hit(2);
  gates[1]->Interact();
  EXPECT_FLOAT_EQ(stats.GateDamageValue, 32 * 5);  // the shipped GateEarnMultiplier
  EXPECT_FLOAT_EQ(stats.GateFireRateValue, 0);
  EXPECT_FLOAT_EQ(stats.GateRangeValue, 0);
  // No frame has run since Interact, so the colliders of the whole group must go off within that
  // call. This keeps the runner from collecting a neighbour as well.
  for (GateBehaviour* g : gates) EXPECT_FALSE(g->gameObject().Get<BoxCollider>()->enabled());
  world.Seconds(0.5f);
  for (GateBehaviour* g : gates) EXPECT_FLOAT_EQ(g->transform().position().y, -5);
}

// The lock still has 6 left when the gate is passed. Both gates are of type FireRate, so a stat of
// 0 shows that neither the 20 nor the neighbour's 50 was handed over.
TEST_F(Gates, ALockedGateHandsNothingOverButItsGroupStillSinks) {
  PlayerStatManager& stats = *PlayerStatManager::Instance();
  auto gates = Group(R"([{"x": -2.5, "type": "FireRate", "value": 20, "lock": 10},
                         {"x": 2.5, "type": "FireRate", "value": 50}])");
  gates[0]->Hit(4);
  gates[0]->Interact();
  EXPECT_FLOAT_EQ(stats.GateFireRateValue, 0);
  world.Seconds(0.5f);
  for (GateBehaviour* g : gates) {
    EXPECT_FLOAT_EQ(g->transform().position().y, -5);
    EXPECT_FALSE(g->gameObject().Get<BoxCollider>()->enabled());
  }
}

// Hits land two frames apart, quickly enough to overlap the punches. If each punch took the
// current, already enlarged scale as its base, the peaks would climb past 1.075 and the gate would
// not settle back at exactly 1.
TEST_F(Gates, RapidHitsPunchWithoutLettingTheScaleDrift) {
  GateBehaviour& gate = One(R"({"type": "Damage", "value": 0})");
  float largest = 0;
  for (int i = 0; i < 6; ++i) {
    gate.Hit(1);
    world.Frames(2);
    largest = std::max(largest, gate.transform().localScale().x);
  }
  EXPECT_GT(largest, 1);
  EXPECT_LE(largest, 1.075f + 1e-5f);
  world.Seconds(0.3f);
  EXPECT_EQ(gate.transform().localScale(), Vec3(1));
}

// While its requirement is unmet, a fashion gate still takes damage into its value, 3 + 4 = 7, and
// still hands that over when passed. This differs from a locked gate, which gives nothing.
TEST_F(Gates, AFashionGateRegistersShowsItsRequirementAndKeepsAHiddenValue) {
  EX_GameManager& gm = *EX_GameManager::Instance();
  // The loaded level may have registered fashion gates of its own, so the test counts from the
  // size found here.
  const std::size_t before = gm.fashionGateList.size();
  GateBehaviour& gate = One(R"({"type": "Damage", "value": 3, "fashion": 1.5})");
  ASSERT_EQ(gm.fashionGateList.size(), before + 1);
  EXPECT_EQ(gm.fashionGateList.back().get(), &gate);
  EXPECT_TRUE(Shown(gate.fashionGateCanvas));
  EXPECT_FALSE(Shown(gate.GateCanvas));
  EXPECT_EQ(gate.fashionGateText->text, "1.5");
  EXPECT_EQ(GateMaterialColor(gate), gate.LockedGateMaterial.color);

  // The fashion level is 0 while no fashion bar exists: the requirement is out of reach.
  gate.SetFashionGate();
  for (Transform* marker : gate.fashionScores->children())
    EXPECT_EQ(marker->GetChild(1)->gameObject().Get<Image>()->color, (Color{1, 0, 0, 1}));
  gate.Hit(4);
  EXPECT_TRUE(gate.isFasionGate);
  EXPECT_FLOAT_EQ(gate.GateValue(), 7);
  gate.Interact();
  EXPECT_FLOAT_EQ(PlayerStatManager::Instance()->GateDamageValue, 7 * 5);  // shipped multiplier
}

// The fashion level of 0 meets a requirement of 0, so the markers turn green and the first shot
// opens the gate. That shot also counts, 1 + 4 = 5, unlike the one that opens a lock.
TEST_F(Gates, AFashionGateWithinReachOpensOnTheShotThatAlsoAddsItsDamage) {
  GateBehaviour& gate = One(R"({"type": "FireRate", "value": 1, "fashion": 0})");
  gate.SetFashionGate();
  for (Transform* marker : gate.fashionScores->children())
    EXPECT_EQ(marker->GetChild(1)->gameObject().Get<Image>()->color, (Color{0, 1, 0, 1}));
  gate.Hit(4);
  EXPECT_FALSE(gate.isFasionGate);
  EXPECT_FALSE(Shown(gate.fashionGateCanvas));
  EXPECT_TRUE(Shown(gate.GateCanvas));
  EXPECT_FLOAT_EQ(gate.GateValue(), 5);
  EXPECT_EQ(gate.GateValueText->text, "+5%");
  EXPECT_EQ(GateMaterialColor(gate), gate.GateMaterials[1].color);
  gate.SetFashionGate();  // an opened gate no longer recolours its markers
}

// The component is added to an empty object instead of being built from the level element, so none
// of its parts are set. Repeated hits must report each missing part a single time, a null
// neighbour must be skipped, and the gate must still sink.
TEST_F(Gates, MissingPartsAreReportedOnceAndNothingBreaks) {
  GameObject& object = NewObject("BareGate");
  object.transform().position({40, 0, 30});
  GateBehaviour& gate = object.Add<GateBehaviour>();
  gate.isLimitedGate = true;
  world.Frames(1);
  gate.Hit(2);
  gate.Hit(2);
  gate.NeighbourGates.emplace_back(nullptr);
  gate.Interact();
  world.Seconds(0.5f);
  EXPECT_FLOAT_EQ(gate.GateValue(), 0);  // the limit step is 0
  EXPECT_EQ(log.Count("BareGate (GateBehaviour): GateValueText is not set"), 1);
  EXPECT_EQ(log.Count("GateObject is not set"), 1);
  EXPECT_EQ(log.Count("GateMaterials"), 0);  // no renderer, so the list is never read
  EXPECT_EQ(log.Count("NeighbourGates is not set"), 1);
  EXPECT_FLOAT_EQ(gate.transform().position().y, -5);
}

// One mistake does not stop the reading: problems from all three gates are gathered in one pass.
// The second gate has no value and draws no complaint, so that field is optional, while type is
// required.
TEST(GateGroupContent, AuthoringMistakesNameTheFileAndTheField) {
  ContentFile file("Levels/Level_T.json");
  ASSERT_TRUE(file.Parse(R"({"kind": "GateGroup", "gates": [
      {"type": "Speed", "value": 1},
      {"type": "Range", "lock": 0, "colors": [[1, 0, 0]]},
      {"value": 2, "lokc": 3}]})"));
  (void)FindElementKind("GateGroup")(Fields(file, file.root(), ""));
  // The whole list is compared, so order matters: it runs by path, with colors before lock
  // although the JSON has them the other way round.
  const std::vector<std::string> expected{
      "Levels/Level_T.json: /gates/0/type: expected \"FireRate\", \"Damage\" or \"Range\"",
      "Levels/Level_T.json: /gates/1/colors: expected 2 entries, got 1",
      "Levels/Level_T.json: /gates/1/lock: a locked gate needs a lock above 0",
      "Levels/Level_T.json: /gates/2/lokc: unknown field",
      "Levels/Level_T.json: /gates/2/type: missing required field",
  };
  EXPECT_EQ(file.problems(), expected);

  // A separate file object keeps the problems of the first document out of this check.
  ContentFile empty("Levels/Level_T.json");
  ASSERT_TRUE(empty.Parse(R"({"kind": "GateGroup", "gates": []})"));
  (void)FindElementKind("GateGroup")(Fields(empty, empty.root(), ""));
  EXPECT_EQ(empty.problems(), std::vector<std::string>{
                                  "Levels/Level_T.json: /gates: expected at least 1 entry, got 0"});
}

}  // namespace
}  // namespace sr
