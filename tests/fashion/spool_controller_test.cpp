#include <gtest/gtest.h>

#include <vector>

#include "fashion/spool_controller.h"
#include "framework/ex_game_manager.h"
#include "platform/render/renderer.h"
#include "platform/tween/tween_engine.h"
#include "platform/ui/text.h"
#include "support/game_world.h"

namespace sr {
namespace {

// A spool made from the game's own template, in the real game scene.
class Spool : public ::testing::Test {
 protected:
  void SetUp() override {
    // The shipped levels have stations of their own; these tests place theirs where they need them.
    world.StartWithoutLevel();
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

// A phase station as far as a spool sees it: a belt, the line that ends the ride, parking slots.
class TestStation : public Behaviour, public SpoolController::Station {
 public:
  Ref<Transform> belt, line, area;
  Transform* spoolConveyor() const override { return belt.get(); }
  Transform* ropeAreaTrigger() const override { return line.get(); }
  Transform* ropeArea() const override { return area.get(); }
};

// A station at `at` whose ride ends 10 units further on, with `slots` slots, the first
// `occupied` of them taken.
TestStation& MakeStation(Vec3 at, int slots = 2, int occupied = 0) {
  GameObject& root = NewObject("Station");
  root.transform().position(at);
  TestStation& station = root.Add<TestStation>();
  station.belt = NewObject("SpoolConveyor", &root.transform()).transform();
  GameObject& line = NewObject("RopeAreaTrigger", &root.transform());
  line.transform().localPosition({0, 0, 10});
  station.line = line.transform();
  GameObject& area = NewObject("RopeArea", &root.transform());
  area.transform().localPosition({0, 0, 12});
  station.area = area.transform();
  for (int i = 0; i < slots; ++i) {
    GameObject& slot = NewObject("Slot", &area.transform());
    if (i < occupied) NewObject("Parked", &slot.transform());
  }
  return station;
}

TEST_F(Spool, NearestConveyorWinsAndTheFirstListedTakesATie) {
  GameObject& marker = NewObject("Marker");
  spool->_trigger = marker.transform();
  EXPECT_EQ(spool->FindNearestConveyor(), nullptr);
  EXPECT_EQ(spool->_trigger.get(), &marker.transform());  // left as it was

  TestStation& left = MakeStation({25, 0, 10});
  TestStation& right = MakeStation({35, 0, 10});
  EXPECT_EQ(spool->FindNearestConveyor(), left.belt.get());  // the spool stands at x 30
  EXPECT_EQ(spool->_trigger.get(), left.line.get());
  spool->transform().position({34, 0, 0});
  EXPECT_EQ(spool->FindNearestConveyor(), right.belt.get());
  EXPECT_EQ(spool->_trigger.get(), right.line.get());
}

TEST_F(Spool, CollectWithoutAStationLeavesTheSpoolWhereItIs) {
  const Vec3 at = spool->transform().position();
  spool->Collect();
  EXPECT_EQ(Tweens().CountOf(spool->transform()), 0);
  world.Seconds(1);
  EXPECT_FALSE(spool->_move);
  EXPECT_EQ(spool->transform().position(), at);
}

TEST_F(Spool, ThrownSpoolRidesTheConveyorAndParksInTheFirstFreeSlot) {
  TestStation& station = MakeStation({33, 0, 10}, 3, 1);  // line at z 20
  spool->_speed = 5;  // the code default, whatever the shipped template rides at
  spool->Collect();
  world.Seconds(0.5f);
  EXPECT_TRUE(spool->_move);
  // After the throw a 0.2 s hop in place; then 16 units at 5 per second.
  world.Seconds(0.2f + 2.0f / 60);
  const Vec3 landed = spool->transform().position();
  EXPECT_NEAR(landed.x, 33, 1e-4f);
  EXPECT_NEAR(landed.y, 1.3f, 1e-4f);
  EXPECT_NEAR(landed.z, 4.1f, 0.15f);
  world.Seconds(3.0f);
  EXPECT_FALSE(spool->_collected);
  EXPECT_GT(spool->transform().position().z, 18.5f);
  world.Seconds(0.4f);
  ASSERT_TRUE(spool->_collected);
  Transform* freeSlot = station.area->GetChild(1);
  EXPECT_EQ(spool->transform().parent(), freeSlot);
  world.Seconds(0.75f);
  EXPECT_NEAR(glm::distance(spool->transform().localPosition(), Vec3(0, 0.5f, 0)), 0, 1e-4f);
  const float z = spool->transform().position().z;
  world.Seconds(0.5f);
  EXPECT_EQ(spool->transform().position().z, z);  // parked spools do no more work
}

TEST_F(Spool, ASpoolAlreadyPastTheLineParksAtOnceOrStaysWhenTheSlotsAreFull) {
  for (const int occupied : {0, 2}) {
    const float x = 100.0f * static_cast<float>(occupied + 1);  // far from the other case's station
    GameObject& object =
        Instantiate(*world.engine.prefabs().Find("Spool"), Vec3(x, 0, 40), kIdentity);
    auto* s = object.Get<SpoolController>();
    TestStation& station = MakeStation({x, 0, 10}, 2, occupied);  // line at z 20
    s->Collect();
    world.Frames(1);
    EXPECT_TRUE(s->_collected);
    EXPECT_EQ(s->transform().parent(), occupied == 0 ? station.area->GetChild(0) : nullptr);
    world.Seconds(1);
    // With every slot taken it stays where its throw ended, for good.
    if (occupied == 2) {
      EXPECT_NEAR(s->transform().position().z, 44, 1e-4f);
    }
  }
}

}  // namespace
}  // namespace sr
