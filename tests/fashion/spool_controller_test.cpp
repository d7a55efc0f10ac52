#include <gtest/gtest.h>

#include <vector>

#include "fashion/spool_controller.h"
#include "framework/ex_game_manager.h"
#include "platform/render/renderer.h"
#include "platform/ui/text.h"
#include "support/game_world.h"

namespace sr {
namespace {

// A spool made from the game's own template, in the real game scene.
class Spool : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Start();
    gm = EX_GameManager::Instance();
    GameObject& object =
        Instantiate(*world.engine.prefabs().Find("Spool"), Vec3(30, 0, 0), kIdentity);
    spool = object.Get<SpoolController>();
    ASSERT_NE(spool, nullptr);
    world.Seconds(0.3f);  // the template's own pulse and colour settle
  }

  GameWorld world;
  EX_GameManager* gm = nullptr;
  SpoolController* spool = nullptr;
};

TEST_F(Spool, DamageTextIsWholeWithinTheToleranceElseOneDecimal) {
  struct Case {
    float damage;
    const char* text;
  };
  const Case cases[] = {
      {3, "3"},
      {2.5f, "2.5"},
      {99.96f, "100.0"},
      {1234, "1,234"},
      {100000.05f, "100,000"},    // within a millionth of 100000
      {1000000.5f, "1,000,000"},  // halfway: the even neighbour counts
      {0, "0"},
      {-7, "-7"},
  };
  for (const Case& c : cases) {
    spool->damage(c.damage);
    EXPECT_EQ(spool->_damageText->text, c.text) << c.damage;
    EXPECT_FLOAT_EQ(spool->damage(), c.damage);
  }
}

TEST_F(Spool, EvolveLevelAndColourFollowTheThresholds) {
  const std::vector<Color> colours = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
  gm->evolveColors = colours;
  struct Case {
    std::vector<int> thresholds;
    float damage;
    int level;
  };
  const std::vector<int> three = {1, 5, 10}, six = {1, 2, 3, 4, 5, 6};
  const Case cases[] = {
      {three, 0.5f, 0}, {three, 1, 0}, {three, 5, 1}, {three, 9.9f, 1}, {three, 10, 2},
      {three, 1000, 2}, {six, 4, 3},   {six, 5, 2},   {six, 6, 2},  // past the colours: two below
                                                                    // their count
  };
  for (const Case& c : cases) {
    gm->evolveDamages = c.thresholds;
    spool->damage(c.damage);
    world.Seconds(0.25f);
    EXPECT_EQ(spool->_evolveLevel, c.level) << c.damage;
    EXPECT_EQ(spool->GetColor(), colours[static_cast<std::size_t>(c.level)]) << c.damage;
  }
}

TEST_F(Spool, ColourTweensOverAFifthOfASecond) {
  gm->evolveDamages = {0, 10};
  gm->evolveColors = {{0, 0, 0, 1}, {1, 1, 1, 1}};
  spool->damage(1);
  world.Seconds(0.25f);
  ASSERT_EQ(spool->GetColor(), (Color{0, 0, 0, 1}));
  spool->damage(20);
  world.Seconds(0.1f);
  const Color mid = spool->GetColor();
  EXPECT_GT(mid.r, 0.05f);
  EXPECT_LT(mid.r, 0.95f);
  world.Seconds(0.15f);
  EXPECT_EQ(spool->GetColor(), (Color{1, 1, 1, 1}));
}

TEST_F(Spool, ANewDamageFinishesTheRunningPulseBeforeItsOwn) {
  Transform& t = spool->transform();
  const Vec3 authored = t.localScale();
  spool->damage(1);
  world.Seconds(0.05f);
  ASSERT_GT(t.localScale().x, authored.x * 1.01f);
  spool->damage(2);
  float largest = 0;
  for (int i = 0; i < 20; ++i) {
    world.Frames(1);
    largest = std::max(largest, t.localScale().x);
  }
  EXPECT_LE(largest, authored.x * 1.1f + 1e-6f);
  EXPECT_GT(largest, authored.x * 1.05f);
  EXPECT_EQ(t.localScale(), authored);
}

}  // namespace
}  // namespace sr
