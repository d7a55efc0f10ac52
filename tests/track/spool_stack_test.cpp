/*
 * Covers the collectible spool stack: how its level is drawn, what stamina, rope drop and colours
 * follow from it, how hits fill the bar and lower the rope, and what an overfill or a touch does.
 * The fixture starts a full world, gives the manager twelve colours and places one stack; tests
 * then set a level, hit the stack, step time and read the bar, ropes and text. The helpers read
 * through `stack`, so a test that wants a fresh one assigns it there. The colour list also limits
 * the level, so its length matters to the expected numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "economy_ui/ex_incremental_manager.h"
#include "fashion/spool_controller.h"
#include "framework/ex_game_manager.h"
#include "platform/core/random.h"
#include "platform/physics/collider.h"
#include "platform/render/renderer.h"
#include "platform/tween/tween_engine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "track/collectable_spool_trigger.h"
#include "track/collectible_spools.h"
#include "track/spool_fixture.h"
#include "track/spool_gate_controller.h"

namespace sr {
namespace {

constexpr float kFrame = 1.0f / 60;

std::vector<Color> Colors(int n) {
  std::vector<Color> colors;
  for (int i = 0; i < n; ++i)
    colors.push_back({static_cast<float>(i) / static_cast<float>(n), 0, 1, 1});
  return colors;
}

class SpoolStack : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Start();
    gm = EX_GameManager::Instance();
    // Set before the stack is placed, so that the stack is built with these colours. Level L uses
    // entries L - 1 and L, so twelve colours allow levels up to 11.
    gm->evolveColors = Colors(12);
    stack = Place();
  }

  CollectibleSpools* Place(const std::string& fields = "") {
    GameObject& object = PlaceSpoolElement("SpoolStack", {0, 0, 40}, fields);
    world.Frames(1);
    return object.Get<CollectibleSpools>();
  }

  // Sets a level without SetLevel's random draw. The level goes in first, since stamina, rope
  // drop, text and colours are worked out from it; one past the colours is lowered, as 30 becomes
  // 11.
  void AtLevel(int level) {
    stack->_level = level;
    stack->CalculateRopeDistance();
    stack->SetColorRope();
  }

  [[nodiscard]] float Fill() const { return stack->_staminaFillBar->fillAmount(); }
  [[nodiscard]] Color InnerColor() const {
    return stack->_collectableSpoolInnerRope->gameObject().Get<Renderer>()->material().color;
  }
  [[nodiscard]] Color OuterColor() const {
    return stack->_collectableSpoolOuterRope->gameObject().Get<Renderer>()->material().color;
  }

  GameWorld world;
  EX_GameManager* gm = nullptr;
  CollectibleSpools* stack = nullptr;
};

TEST_F(SpoolStack, CreationBuildsTheRingAndRegisters) {
  CollectibleSpools* five = Place(R"("spoolCount": 5)");
  EXPECT_EQ(five->_spoolParent->childCount(), 5);
  EXPECT_EQ(five->_ropeRenderers.size(), 5u);  // each ring spool's rope, not its root
  // Five spools stand 360 / 5 = 72 degrees apart, so the one at index 3 is at 216. Adding 360
  // before the modulo also accepts the same angle given as -144.
  const float turn = five->_spoolParent->GetChild(3)->localEulerAngles().y;
  EXPECT_NEAR(std::fmod(turn + 360, 360.0f), 216, 0.01f);
  EXPECT_EQ(five->_placeHolder, nullptr);
  EXPECT_FLOAT_EQ(five->startYpos(), five->_collectableSpoolOuterRope->localPosition().y);
  ASSERT_GE(gm->collectibleSpoolsList.size(), 2u);
  EXPECT_EQ(gm->collectibleSpoolsList.back().get(), five);
  EXPECT_EQ(five->fillId(), TweenId("increase" + std::to_string(five->instanceId())));
  EXPECT_EQ(five->drainId(), TweenId("staminaDecrease" + std::to_string(five->instanceId())));
}

TEST_F(SpoolStack, DrawnLevelsFollowTheirOddsAndNeverDropBelowOne) {
  std::map<int, int> counts;
  const int draws = 4000;
  for (int i = 0; i < draws; ++i) {
    stack->SetLevel(3);
    ++counts[stack->_level];
  }
  // Around 3: 40 of 100 rolls go down, split evenly, 40 keep the level, and 20 go up, split 75 to
  // 25, which gives 0.15 and 0.05.
  const std::map<int, double> odds = {{1, 0.2}, {2, 0.2}, {3, 0.4}, {4, 0.15}, {5, 0.05}};
  for (const auto& [level, share] : odds)
    EXPECT_NEAR(counts[level] / static_cast<double>(draws), share, 0.03) << level;
  EXPECT_EQ(counts.size(), odds.size());

  std::set<int> fromOne;
  for (int i = 0; i < 400; ++i) {
    stack->SetLevel(1);
    fromOne.insert(stack->_level);
  }
  // From 1, the draws for one and two below both end at 1.
  EXPECT_EQ(fromOne, (std::set<int>{1, 2, 3}));
}

// Each band edge from both sides, with the draws scripted: a is the first draw, c the second
// (made only outside 40..79); `draws` is how many SetLevel takes.
TEST_F(SpoolStack, DrawnLevelBandsMeetExactlyAtTheirEdges) {
  struct Case {
    bool authored;
    int before;  // the authored level
    int myLevel;
    double a, c;
    int level;
    std::size_t draws;
  };
  // An authored stack uses one draw even when its level is kept, as with 8 against 5. When it is
  // below, rolls under 50 give myLevel and the rest one above: 2 against 5 becomes 5 at 49 and 6
  // at 50.
  const Case cases[] = {
      {false, 0, 5, 0, 0, 4, 2},   {false, 0, 5, 39, 49, 4, 2}, {false, 0, 5, 39, 50, 3, 2},
      {false, 0, 5, 40, 0, 5, 1},  {false, 0, 5, 79, 99, 5, 1}, {false, 0, 5, 80, 74, 6, 2},
      {false, 0, 5, 80, 75, 7, 2}, {false, 0, 5, 99, 99, 7, 2}, {false, 0, 1, 0, 0, 1, 2},
      {false, 0, 1, 39, 99, 1, 2}, {false, 0, 2, 0, 0, 1, 2},   {false, 0, 2, 0, 50, 1, 2},
      {false, 0, 3, 0, 50, 1, 2},  {false, 0, 3, 0, 49, 2, 2},  {true, 2, 5, 49, 0, 5, 1},
      {true, 2, 5, 50, 0, 6, 1},   {true, 4, 5, 0, 0, 5, 1},    {true, 5, 5, 99, 0, 5, 1},
      {true, 8, 5, 0, 0, 8, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "authored " << c.authored << " myLevel " << c.myLevel
                                    << " a " << c.a << " c " << c.c);
    stack->_manuelLevel = c.authored;
    stack->_level = c.before;
    Rng().Script({c.a, c.c});
    stack->SetLevel(c.myLevel);
    EXPECT_EQ(stack->_level, c.level);
    EXPECT_EQ(2 - Rng().ScriptedLeft(), c.draws);
  }
}

TEST_F(SpoolStack, AnAuthoredLevelIsOnlyEverRaised) {
  struct Case {
    int myLevel;
    std::set<int> allowed;
  };
  const Case cases[] = {{4, {7}}, {7, {7}}, {9, {9, 10}}};
  for (const Case& c : cases) {
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
      stack->_manuelLevel = true;
      // SetLevel stores its result in _level, which the next call would take as the authored
      // level; without the reset, a 10 drawn against 9 would stay.
      stack->_level = 7;
      stack->SetLevel(c.myLevel);
      seen.insert(stack->_level);
    }
    EXPECT_EQ(seen, c.allowed) << c.myLevel;
  }
}

TEST_F(SpoolStack, LevelSetsStaminaRopeDropAndColours) {
  // Stamina is (2 x level) ^ 1.5: 2 gives 2.83, 6 gives 14.70 and 10 gives 31.62.
  const std::pair<int, float> cases[] = {{1, 2.83f}, {3, 14.70f}, {5, 31.62f}};
  for (const auto& [level, stamina] : cases) {
    AtLevel(level);
    EXPECT_NEAR(stack->_maxStamina, stamina, 0.01f) << level;
    EXPECT_FLOAT_EQ(stack->ropeDistanceIncreaseTreshold(),
                    stack->_ropeDistance() / stack->_maxStamina);
    EXPECT_EQ(stack->_ropeLevelText->text, std::to_string(level));
    EXPECT_EQ(InnerColor(), gm->evolveColors[static_cast<std::size_t>(level - 1)]);
    EXPECT_EQ(OuterColor(), gm->evolveColors[static_cast<std::size_t>(level)]);
    for (const Ref<Renderer>& r : stack->_ropeRenderers)
      EXPECT_EQ(r->material().color, gm->evolveColors[static_cast<std::size_t>(level)]);
  }
  AtLevel(30);  // past the colours: the last one
  EXPECT_EQ(stack->_level, 11);
}

TEST_F(SpoolStack, FirstHitShowsTheRopeAndAnExactlyFullBarDoesNotEvolve) {
  AtLevel(2);
  ASSERT_FALSE(stack->_stencil->activeSelf());
  ASSERT_FALSE(stack->_collectableSpoolOuterRope->gameObject().activeSelf());
  const float startY = stack->_collectableSpoolOuterRope->localPosition().y;
  stack->Hit(stack->_maxStamina / 2);
  EXPECT_TRUE(stack->_stencil->activeSelf());
  EXPECT_TRUE(stack->_collectableSpoolOuterRope->gameObject().activeSelf());
  world.Seconds(0.1f);
  stack->Hit(stack->_maxStamina / 2);  // finishes the first fill at once, then fills to exactly 1
  EXPECT_FLOAT_EQ(Fill(), 0.5f);
  // The drain waits as long as the fill takes, so the bar starts down as soon as it is full.
  world.Seconds(0.21f);
  EXPECT_NEAR(Fill(), 1, 0.01f);
  EXPECT_FALSE(stack->evolving());
  EXPECT_EQ(stack->_level, 2);
  EXPECT_NEAR(stack->_collectableSpoolOuterRope->localPosition().y, startY - stack->_ropeDistance(),
              0.01f);
}

// An overfilling hit evolves with a time unit t = min(1 - fill, 0.2): the level rises at t, the
// stack takes hits again at 4t and the ropes end in the new level's colours.
TEST_F(SpoolStack, OverfillEvolvesOnItsTimeline) {
  struct Case {
    float fill;
    float t;
  };
  // An empty bar gives min(1, 0.2) = 0.2 and one at 0.9 gives min(0.1, 0.2) = 0.1.
  for (const Case c : {Case{0, 0.2f}, Case{0.9f, 0.1f}}) {
    stack = Place();
    AtLevel(3);
    stack->Hit(0.01f);  // the first hit's look, out of the way
    world.Seconds(0.25f);
    // A running drain would pull the bar away from the fill set by hand on the next line.
    Tweens().StopTweens(stack->drainId());
    stack->_staminaFillBar->fillAmount(c.fill);
    stack->Hit(stack->_maxStamina * 2);
    EXPECT_TRUE(stack->evolving());
    // The checks fall two frames before and two frames after t, then two before and two after 4t;
    // the step of 3t - 4 frames bridges the gap between them.
    world.Seconds(c.t - 2 * kFrame);
    EXPECT_EQ(stack->_level, 3) << c.fill;
    stack->Hit(100);  // ignored while evolving
    world.Seconds(4 * kFrame);
    EXPECT_EQ(stack->_level, 4) << c.fill;
    EXPECT_EQ(stack->_ropeLevelText->text, "4");
    world.Seconds(3 * c.t - 4 * kFrame);
    EXPECT_TRUE(stack->evolving()) << c.fill;
    world.Seconds(4 * kFrame);
    EXPECT_FALSE(stack->evolving()) << c.fill;
    world.Seconds(c.t + 2 * kFrame);
    // The bar restarts empty: unlike the gate's, the excess of the hit is not carried to the new
    // level.
    EXPECT_FLOAT_EQ(Fill(), 0);
    EXPECT_EQ(InnerColor(), gm->evolveColors[3]);
    EXPECT_EQ(OuterColor(), gm->evolveColors[4]);
    EXPECT_EQ(stack->_ropeRenderers.front()->material().color, gm->evolveColors[4]);
    EXPECT_EQ(stack->_collectableSpoolOuterRope->localScale(), Vec3(1));
    EXPECT_NEAR(stack->_collectableSpoolOuterRope->localPosition().y, stack->startYpos(), 1e-4f);
    EXPECT_NEAR(stack->_maxStamina, 22.63f, 0.01f);  // (2 x 4) ^ 1.5
  }
}

TEST_F(SpoolStack, TopLevelStillPlaysTheEvolveButKeepsItsLevel) {
  AtLevel(11);
  // Far above the (2 x 11) ^ 1.5 = 103 the stack holds, and the 1 s wait outlasts the longest
  // evolve, 4 x 0.2 s.
  stack->Hit(1000);
  EXPECT_TRUE(stack->evolving());
  world.Seconds(1);
  EXPECT_FALSE(stack->evolving());
  EXPECT_EQ(stack->_level, 11);
  EXPECT_EQ(OuterColor(), gm->evolveColors[11]);
}

// Hits keep the bar up; 0.2 s after the last one it drains over fill x min(1.5 x stamina, 10) s.
TEST_F(SpoolStack, BarDrainsAfterTheLastHit) {
  // Full bars: min(15, 10) = 10 s at stamina 10 and min(6, 10) = 6 s at stamina 4.
  for (const auto& [stamina, drain] : {std::pair{10.0f, 10.0f}, std::pair{4.0f, 6.0f}}) {
    stack = Place();
    stack->_maxStamina = stamina;
    stack->Hit(stamina);
    for (int i = 0; i < 5; ++i) {
      world.Seconds(0.1f);
      // A hit of 0 adds nothing but restarts the 0.2 s wait, so the bar is still full half a
      // second after the first hit.
      stack->Hit(0);
    }
    world.Seconds(0.21f);
    EXPECT_NEAR(Fill(), 1, 0.01f) << stamina;
    // Leaves about 0.29 s of the drain: 0.029 of the bar at 10 s and 0.048 at 6 s.
    world.Seconds(drain - 0.3f);
    EXPECT_GT(Fill(), 0) << stamina;
    EXPECT_LT(Fill(), 0.1f) << stamina;
    world.Seconds(0.3f);
    EXPECT_FLOAT_EQ(Fill(), 0) << stamina;
    EXPECT_NEAR(stack->_collectableSpoolOuterRope->localPosition().y, stack->startYpos(), 1e-4f);
    EXPECT_FALSE(Tweens().IsRunning(stack->drainId()));
  }
}

TEST_F(SpoolStack, ShotsReachTheStackThroughItsTrigger) {
  AtLevel(2);
  auto* trigger = stack->gameObject().GetInChildren<CollectableSpoolTrigger>();
  ASSERT_NE(trigger, nullptr);
  trigger->Hit(stack->_maxStamina / 4);
  EXPECT_FLOAT_EQ(stack->currentStamina(), stack->_maxStamina / 4);
  world.Seconds(0.21f);
  EXPECT_NEAR(Fill(), 0.25f, 0.01f);
}

TEST_F(SpoolStack, TouchHandsOverOneSpoolOfTheLevelAndSinks) {
  AtLevel(4);
  // Read before the touch, which switches this spool off and makes the new one in its place.
  const Vec3 at = stack->_spool->transform().position();
  stack->Interact();
  EXPECT_FALSE(stack->gameObject().Get<Collider>()->enabled());
  EXPECT_FALSE(stack->gameObject()
                   .GetInChildren<CollectableSpoolTrigger>()
                   ->gameObject()
                   .Get<Collider>()
                   ->enabled());
  EXPECT_FALSE(stack->_canvas->activeSelf());
  EXPECT_FALSE(stack->_spool->activeSelf());

  SpoolController* given = nullptr;
  // The spool handed over is a root of the scene, not a child of the stack, so it does not sink
  // along with it.
  for (Transform* root : CurrentScene().roots())
    if (root->gameObject().name() == "Spool") given = root->gameObject().Get<SpoolController>();
  ASSERT_NE(given, nullptr);
  EXPECT_FALSE(given->isClone);
  EXPECT_FLOAT_EQ(given->damage(), 4);
  EXPECT_EQ(given->_damageText->text, "4");
  EXPECT_EQ(given->transform().position(), at);  // no station: it stays where it was made
  world.Seconds(0.15f);
  EXPECT_FLOAT_EQ(stack->transform().position().y, 0);
  world.Seconds(0.6f);
  EXPECT_FLOAT_EQ(stack->transform().position().y, -1);
  EXPECT_EQ(given->transform().localScale(), Vec3(7));
}

TEST_F(SpoolStack, UpgradeLoadSetsEveryStackAndGateAroundTheSpoolLevel) {
  SpoolGateController* gate = PlaceSpoolElement("SpoolGate", {0, 0, 60}).Get<SpoolGateController>();
  world.Frames(1);
  world.memory_.SetInt("IncDamageLevel", 4);  // spool level ceil(1 + 0.5 x 4) = 3
  EX_IncrementalManager::Instance()->LoadIncrementals();
  // Around spool level 3 a stack may be two below to two above, while the gate, placed at level 2,
  // is raised to 3 or 4.
  EXPECT_GE(stack->_level, 1);
  EXPECT_LE(stack->_level, 5);
  EXPECT_NE(stack->_ropeLevelText->text, "0");
  EXPECT_GE(gate->_spoolLevel, 3);
  EXPECT_LE(gate->_spoolLevel, 4);
}

}  // namespace
}  // namespace sr
