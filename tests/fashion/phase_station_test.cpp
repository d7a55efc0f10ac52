/*
 * Places one phase station in the running game scene and checks it against the game clock: how it
 * is built, how parked spools move into the character's slots, and how its door pays out. Tests
 * put spools and slots into a known state, call Interact() on the rope area or the door, then step
 * the world to just past a deadline. Transfers run in passes, the first 0.2 s after Interact() and
 * the next ones 0.5 s apart. The exit event is recorded by game time, so tests can check both how
 * often and when a phase ended.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/fields/content_file.h"
#include "content/fields/fields.h"
#include "content/levels/level_elements.h"
#include "fashion/fashion_bar_controller.h"
#include "fashion/phase_controller.h"
#include "fashion/phase_trigger.h"
#include "fashion/progress_door_controller.h"
#include "fashion/rope_area_trigger.h"
#include "fashion/spool_controller.h"
#include "framework/event_manager.h"
#include "framework/ex_game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/prefabs.h"
#include "platform/physics/collider.h"
#include "platform/render/renderer.h"
#include "platform/ui/text.h"
#include "player/character_controller.h"
#include "player/player_controller.h"
#include "support/game_world.h"

namespace sr {
namespace {

// Kept at file level because the listener is a plain function with no fixture to reach. The list
// outlives a single test, so SetUp() has to empty it.
std::vector<double> exits;
void RecordExit() {
  exits.push_back(GameTime().time);
}

// A "PhaseStation" element built from its level-file fields in the real game scene, with the
// game's character and spool template.
class PhaseStation : public ::testing::Test {
 protected:
  // The world has to run first: Place() builds into its current scene, and the slots belong to its
  // character.
  void SetUp() override {
    world.StartWithoutLevel();  // only the station placed here, the character without placeholders
    exits.clear();
    EventManager::OnPlayerExitPhase.Add(&RecordExit);
    root = &Place({0, 0, 20}, R"("fashionLevel": 2, "slots": 4, "bars": 5)");
    station = root->Get<PhaseController>();
    ASSERT_NE(station, nullptr);
    rope = root->GetInChildren<RopeAreaTrigger>();
    door = root->GetInChildren<PhaseTrigger>();
    ASSERT_NE(rope, nullptr);
    ASSERT_NE(door, nullptr);
    slots = EX_GameManager::Instance()->player->characterController()->spools();
    ASSERT_NE(slots, nullptr);
    world.Frames(1);
  }
  // Takes off the same function pointer that SetUp() added, so exits are not recorded twice in a
  // later test.
  void TearDown() override { EventManager::OnPlayerExitPhase.Remove(&RecordExit); }

  // Giving the fields to the element kind yields a builder, and the fields are checked in that
  // step, so problems are known before anything is built. The JSON is spliced in after a comma, so
  // fieldsJson needs at least one field and no braces of its own.
  static GameObject& Place(Vec3 at, const std::string& fieldsJson) {
    ContentFile file("Levels/Level_Test.json");
    EXPECT_TRUE(file.Parse(R"({"kind": "PhaseStation", )" + fieldsJson + "}"));
    const ElementBuilder build = FindElementKind("PhaseStation")(Fields(file, file.root(), ""));
    for (const std::string& p : file.problems()) ADD_FAILURE() << p;
    Scene& scene = CurrentScene();
    scene.BeginBuild();
    GameObject& object = scene.CreateObject("PhaseStation");
    object.transform().position(at);
    build(object);
    scene.EndBuild();
    return object;
  }

  // Parks a spool of `damage` in each of the first rope-area slots.
  std::vector<SpoolController*> Park(const std::vector<float>& damages) {
    // Spool i goes into slot i, so there must be at least as many slots as damages; the fixture's
    // station has four.
    const Prefab* spool = world.engine.prefabs().Find("Spool");
    std::vector<SpoolController*> parked;
    for (std::size_t i = 0; i < damages.size(); ++i) {
      GameObject& made = Instantiate(*spool, station->ropeArea()->children()[i]);
      made.Get<SpoolController>()->damage(damages[i]);
      parked.push_back(made.Get<SpoolController>());
    }
    return parked;
  }

  // Needs a spool in the slot. The first child is the slot's main spool, and a second one that
  // joins later comes after it.
  SpoolController* First(int slot) const {
    return slots->children()[slot]->children().front()->gameObject().Get<SpoolController>();
  }
  // Removes from the back, so the slots that stay keep their indices. The loop ends only because
  // DestroyNow() lowers the child count at once.
  void KeepSlots(int count) {
    while (static_cast<int>(slots->childCount()) > count)
      CurrentScene().DestroyNow(slots->children().back()->gameObject());
  }
  int ParkedCount() const {
    int n = 0;
    for (Transform* slot : station->ropeArea()->children())
      n += static_cast<int>(slot->childCount());
    return n;
  }
  // Exit times since `start`.
  static std::vector<double> ExitsSince(double start) {
    std::vector<double> out;
    for (double t : exits) out.push_back(t - start);
    return out;
  }

  GameWorld world;
  GameObject* root = nullptr;
  PhaseController* station = nullptr;
  RopeAreaTrigger* rope = nullptr;
  PhaseTrigger* door = nullptr;
  Transform* slots = nullptr;
};

TEST_F(PhaseStation, BuildsItsPartsAndShowsItsLevel) {
  EXPECT_EQ(station->_fashoinLevelText->text, "2");
  EXPECT_EQ(station->ropeArea()->childCount(), 4u);
  ASSERT_NE(station->progressDoorController(), nullptr);
  EXPECT_EQ(station->progressDoorController()->_fashionBar->childCount(), 5u);
  // Along z the spool belt comes first, then the rope area, then the door.
  EXPECT_LT(station->spoolConveyor()->position().z, station->ropeAreaTrigger()->position().z);
  EXPECT_LT(station->ropeAreaTrigger()->position().z, station->trigger()->position().z);
  EXPECT_EQ(rope->_collider.get(), rope->gameObject().Get<Collider>());
  EXPECT_EQ(door->_collider.get(), door->gameObject().Get<Collider>());
}

// Both belts are compared with the spool belt's starting offset, so they must start level as well
// as scroll at the same 1.5 per second. The 0.03 tolerance leaves room for one frame of 1/60 s,
// which is 0.025.
TEST_F(PhaseStation, BeltsScrollBeforeTheGameStarts) {
  const Vec2 before = station->_spoolConveyorRenderer->material().mainTextureOffset;
  world.Seconds(1);
  for (Renderer* belt :
       {station->_spoolConveyorRenderer.get(), station->_fashionConveyorRenderer.get()}) {
    const Vec2 offset = belt->material().mainTextureOffset;
    EXPECT_FLOAT_EQ(offset.x, before.x);
    EXPECT_NEAR(offset.y, before.y - 1.5f, 0.03f);
  }
}

TEST_F(PhaseStation, PlaceholdersFillOneByOneThenTheRestBecomeSecondSpools) {
  KeepSlots(2);
  First(0)->isClone = true;
  First(1)->isClone = true;
  const std::vector<SpoolController*> parked = Park({7, 12, 30});
  // The third spool is the one that lives on as an object in the character's slot; the first two
  // only hand over their damage, so their pointers are not used again.
  const Ref<SpoolController> third(parked[2]);

  const double start = GameTime().time;
  rope->Interact();
  EXPECT_FALSE(rope->_collider->enabled());
  world.Seconds(0.75f);  // pass 1 at 0.2 s, its jump done at 0.7 s
  EXPECT_FALSE(First(0)->isClone);
  EXPECT_FLOAT_EQ(First(0)->damage(), 7);
  EXPECT_EQ(First(0)->_damageText->text, "7");
  EXPECT_TRUE(First(1)->isClone);
  EXPECT_EQ(slots->children()[0]->childCount(), 1u);  // the incoming spool is gone

  world.Seconds(0.5f);  // pass 2 done at 1.2 s
  EXPECT_FALSE(First(1)->isClone);
  EXPECT_FLOAT_EQ(First(1)->damage(), 12);

  world.Seconds(0.55f);  // pass 3 moves the last spool into slot 0 as its second
  ASSERT_EQ(slots->children()[0]->childCount(), 2u);
  EXPECT_EQ(slots->children()[0]->children()[1], &third->transform());
  EXPECT_EQ(third->transform().localPosition(), Vec3(0, 0, 0.25f));
  EXPECT_EQ(third->transform().localScale(), Vec3(1));
  EXPECT_EQ(ParkedCount(), 0);

  // Runs to about 2.8 s, well past the second exit, so a further pass would show up as a third
  // entry.
  world.Seconds(1);
  const std::vector<double> times = ExitsSince(start);
  ASSERT_EQ(times.size(), 2u);  // slot 1 found nothing at 1.2 s; pass 4 at 1.7 s again
  EXPECT_NEAR(times[0], 1.7, 0.1);
  EXPECT_NEAR(times[1], 2.2, 0.1);
}

TEST_F(PhaseStation, WithNothingToMoveThePhaseEndsAfterPointSevenSeconds) {
  struct Case {
    bool everySlotFull;
    std::size_t raises;
  };
  // Five slots holding one spool each look for a second, find none and raise one exit apiece. With
  // two spools in every slot none of them looks, and the phase ends with a single exit. The full
  // case must come last, because its extra spools stay in the slots.
  for (const Case c : {Case{false, 5}, Case{true, 1}}) {
    SCOPED_TRACE(c.everySlotFull);
    exits.clear();
    if (c.everySlotFull) {
      const Prefab* spool = world.engine.prefabs().Find("Spool");
      for (Transform* slot : slots->children()) Instantiate(*spool, slot);
    }
    // The previous case's Interact() switched the collider off.
    rope->_collider->enabled(true);
    const double start = GameTime().time;
    rope->Interact();
    world.Seconds(0.6f);
    EXPECT_TRUE(exits.empty());
    world.Seconds(0.5f);
    const std::vector<double> times = ExitsSince(start);
    ASSERT_EQ(times.size(), c.raises);
    for (double t : times) EXPECT_NEAR(t, 0.7, 0.06);
  }
}

// With no placeholders, one pass serves all five slots: 3 and 4 land in slots 0 and 1 together. At
// 0.75 s only the exits of that pass, due at 0.7 s, can have been raised; a pass begun at 0.7 s
// raises its own at 1.2 s.
TEST_F(PhaseStation, SecondSpoolsJumpTogetherWhileParkedSpoolsLast) {
  Park({3, 4});
  rope->Interact();
  world.Seconds(0.75f);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(slots->children()[i]->childCount(), i < 2 ? 2u : 1u);
    EXPECT_FALSE(First(i)->isClone);
  }
  EXPECT_FLOAT_EQ(
      slots->children()[1]->children()[1]->gameObject().Get<SpoolController>()->damage(), 4);
  EXPECT_EQ(ParkedCount(), 0);
  EXPECT_EQ(exits.size(), 3u);  // slots 2 to 4 found nothing in the first pass
}

TEST_F(PhaseStation, ReachingTheDoorSinksItAndCreditsTheFashionBar) {
  FashionBarController* bar = EX_GameManager::Instance()->fashionBarController.get();
  ASSERT_NE(bar, nullptr);
  const int levelBefore = bar->fashionLevel();
  ProgressDoorController* progress = station->progressDoorController();
  const Vec3 doorAt = progress->transform().localPosition();

  door->Hit(50);  // shots at the door are spent without effect
  world.Seconds(0.2f);
  EXPECT_EQ(progress->transform().localPosition(), doorAt);
  EXPECT_EQ(bar->fashionLevel(), levelBefore);

  // Touching the door turns its collider off, and the bar gains the station's level, 2.
  door->Interact();
  EXPECT_FALSE(door->_collider->enabled());
  world.Seconds(0.2f);
  EXPECT_FLOAT_EQ(progress->transform().localPosition().y, -4.5f);
  EXPECT_EQ(bar->fashionLevel(), levelBefore + 2);
}

TEST_F(PhaseStation, TheRunnerSlowsAtTheRopeAreaAndRunsOnOnceTheSpoolsAreAboard) {
  First(0)->isClone = true;
  Park({9});
  PlayerController& runner = *EX_GameManager::Instance()->player;
  EX_GameManager::Instance()->StartGame();
  // The 300-frame limit makes a runner that never arrives fail the check below instead of hanging
  // the test.
  for (int frame = 0; frame < 300 && !runner.inPhase(); ++frame) world.Frames(1);
  ASSERT_TRUE(runner.inPhase());
  EXPECT_LT(runner.currentSpeed, runner.runSpeed);
  // The placeholder is filled by 0.7 s and the next pass finds nothing, so the phase ends about
  // 1.2 s after the rope area is reached; 2 s leaves a margin.
  world.Seconds(2);
  EXPECT_FALSE(runner.inPhase());
  EXPECT_FLOAT_EQ(First(0)->damage(), 9);
  EXPECT_FALSE(First(0)->isClone);
}

// Needs no game world, because the fields are checked when the builder is made and the builder is
// never run. The first four cases give known fields a value out of range; the last names a field
// the element does not have. Each must give exactly one problem.
TEST(PhaseStationElement, BadFieldsAreNamed) {
  struct Case {
    const char* json;
    const char* field;
  };
  for (const Case c : {Case{R"("bars": 0)", "bars"}, Case{R"("doorDistance": 0.5)", "doorDistance"},
                       Case{R"("slots": -1)", "slots"}, Case{R"("beltLength": 0)", "beltLength"},
                       Case{R"("colour": 1)", "colour"}}) {
    SCOPED_TRACE(c.json);
    ContentFile file("Levels/Level_Test.json");
    ASSERT_TRUE(file.Parse(std::string(R"({"kind": "PhaseStation", )") + c.json + "}"));
    (void)FindElementKind("PhaseStation")(Fields(file, file.root(), ""));
    ASSERT_EQ(file.problems().size(), 1u);
    EXPECT_NE(file.problems()[0].find(c.field), std::string::npos) << file.problems()[0];
  }
}

}  // namespace
}  // namespace sr
