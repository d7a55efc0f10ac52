/*
 * Exercises the player's character rig in the real game scene: firing from a carousel of spools,
 * changing outfits and reacting to run events. Slots are children of the carousel and spools are
 * children of a slot; one call to Fire shoots every spool of the current slot, moves on to the
 * next and updates the rope panel. The carousel's turn is timed from the fire rate, so those tests
 * fix the rate and sample the rotation between frames. Fire rate comes from the stored settings,
 * and phase changes arrive through EventManager's static events.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "economy_ui/ex_incremental_manager.h"
#include "fashion/spool_controller.h"
#include "framework/event_manager.h"
#include "framework/ex_game_manager.h"
#include "framework/object_pool.h"
#include "platform/anim/animator.h"
#include "platform/render/renderer.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/bullet_behaviour.h"
#include "player/character_controller.h"
#include "player/ik_controller.h"
#include "player/player_controller.h"
#include "player/player_stat_manager.h"
#include "player/rope_bullet.h"
#include "support/game_world.h"

namespace sr {
namespace {

// Degrees between two rotations.
float AngleBetween(Quat a, Quat b) {
  // A quaternion and its negative are the same rotation, hence the absolute value. The cap at 1
  // guards against rounding, since acos of anything larger is NaN.
  const float d = std::min(1.0f, std::fabs(glm::dot(a, b)));
  // The dot product is the cosine of half the angle: for a 72 degree turn it is about 0.809, acos
  // gives 36 degrees, and doubling restores 72.
  return glm::degrees(2 * std::acos(d));
}

// The character rig of the real game scene, before the run starts.
class CharacterRig : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Start();
    gm = EX_GameManager::Instance();
    ASSERT_TRUE(gm->player);
    // The rig is reached through the player, so the check for the player above has to come first.
    rig = gm->player->characterController();
    ASSERT_NE(rig, nullptr);
    pool = ObjectPool::Instance();
    shotTemplate = world.engine.prefabs().Find("RopeBullet");
    ASSERT_NE(shotTemplate, nullptr);
  }

  Transform& Slot(int i) { return *rig->spools()->GetChild(i); }
  SpoolController& SpoolOf(int slot, int i = 0) {
    return *Slot(slot).GetChild(i)->gameObject().Get<SpoolController>();
  }
  SpoolController& AddSpool(int slot, float damage) {
    // Created as a child of the slot, so it follows the spools already there: in a slot holding
    // one, it becomes SpoolOf(slot, 1).
    GameObject& spool = Instantiate(*world.engine.prefabs().Find("Spool"), &Slot(slot));
    auto& controller = *spool.Get<SpoolController>();
    controller.damage(damage);
    return controller;
  }

  // Fires one cycle and returns the shots it took from the pool, in order.
  std::vector<BulletBehaviour*> Fire() {
    // Has to be a copy: firing takes shots out of the pool's own list, and the ones taken are
    // recognised afterwards as entries of the old list that have become active.
    const std::vector<Ref<GameObject>> idle = *pool->GetObjectPool(shotTemplate);
    rig->Fire();
    std::vector<BulletBehaviour*> shots;
    for (const auto& ref : idle)
      if (ref && ref->activeSelf()) shots.push_back(ref->Get<BulletBehaviour>());
    return shots;
  }

  GameWorld world;
  EX_GameManager* gm = nullptr;
  CharacterController* rig = nullptr;
  ObjectPool* pool = nullptr;
  const Prefab* shotTemplate = nullptr;
};

TEST_F(CharacterRig, ATwoSpoolSlotFiresBothFromTheMuzzleTheSecondRightHanded) {
  const Color c0{1, 0, 0, 1}, c1{0, 1, 0, 1};
  gm->evolveDamages = {0, 5};
  gm->evolveColors = {c0, c1, {0, 0, 1, 1}};
  SpoolOf(0).damage(3);
  AddSpool(0, 7);
  // Read before firing, as the position both shots must start from.
  const Vec3 muzzle = rig->ikController()->hands[0]->position();

  const auto shots = Fire();
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_FLOAT_EQ(shots[0]->damage(), 3);
  EXPECT_FLOAT_EQ(shots[1]->damage(), 7);
  // With thresholds 0 and 5, damage 3 stays at the first colour and damage 7 reaches the second.
  EXPECT_EQ(shots[0]->GetColor(), c0);
  EXPECT_EQ(shots[1]->GetColor(), c1);
  EXPECT_FALSE(shots[0]->ropeBullet()->right());
  EXPECT_TRUE(shots[1]->ropeBullet()->right());
  for (const BulletBehaviour* shot : shots) {
    EXPECT_EQ(shot->transform().position(), muzzle);
    // Without a parent the shots fly on their own instead of moving along with the rig.
    EXPECT_EQ(shot->transform().parent(), nullptr);
    EXPECT_EQ(shot->transform().rotation(), kIdentity);
  }
  // The next slot holds one spool: the second half of the panel hides.
  EXPECT_EQ(rig->spoolIndex(), 1);
  EXPECT_FALSE(rig->_twoRope->activeSelf());
}

TEST_F(CharacterRig, ThreeSlotsFireInTurnAndThePanelShowsTheNextSlot) {
  while (rig->spools()->childCount() > 3) {
    Destroy(rig->spools()->GetChild(rig->spools()->childCount() - 1)->gameObject());
    // The destroyed slot leaves the child list only once a frame has run; without it the loop
    // would see the same count and pick the same child again.
    world.Frames(1);
  }
  SpoolOf(0).damage(10);
  SpoolOf(1).damage(20);
  AddSpool(1, 25.5f);
  SpoolOf(2).damage(30);
  // A known text that the first step must replace, since the slot shown next holds two spools.
  rig->_secondRopeText->text = "authored";

  struct Step {
    std::vector<float> fired;
    int next;
    const char* first;
    bool two;
    const char* second;
  };
  // Each row gives the damages fired, then the slot shown next. The first shot empties slot 0 and
  // shows slot 1 with 20 and 25.5; after slot 2 the index wraps to 0, and the last row repeats the
  // first.
  const Step steps[] = {
      {{10}, 1, "20", true, "25.5"},
      {{20, 25.5f}, 2, "30", false, "25.5"},  // the hidden second text keeps its last value
      {{30}, 0, "10", false, "25.5"},
      {{10}, 1, "20", true, "25.5"},
  };
  for (const Step& step : steps) {
    const auto shots = Fire();
    ASSERT_EQ(shots.size(), step.fired.size());
    for (std::size_t i = 0; i < shots.size(); ++i)
      EXPECT_FLOAT_EQ(shots[i]->damage(), step.fired[i]);
    EXPECT_EQ(rig->spoolIndex(), step.next);
    EXPECT_EQ(rig->spoolParent(), &Slot(step.next));
    EXPECT_EQ(rig->_firstRopeText->text, step.first);
    EXPECT_EQ(rig->_twoRope->activeSelf(), step.two);
    EXPECT_EQ(rig->_secondRopeText->text, step.second);
    EXPECT_EQ(rig->_firstRopeUi->color, SpoolOf(step.next).GetColor());
    world.Seconds(0.7f);
  }
}

TEST_F(CharacterRig, AShotSoonAfterAnotherFinishesTheFirstTurnAtOnce) {
  // At one shot a second the interval is 1 s, so the turn waits 0.25 s and then takes 0.5 s. The
  // times below depend on this.
  ASSERT_FLOAT_EQ(PlayerStatManager::Instance()->BulletRate(), 1);
  Transform& carousel = *rig->spools();
  const Quat start = carousel.localRotation();
  // One slot further round is 72 degrees, a fifth of a full circle.
  const Quat oneTurn = start * EulerToQuat({0, 72, 0});
  const Quat twoTurns = oneTurn * EulerToQuat({0, 72, 0});

  Fire();
  world.Seconds(0.2f);  // the turn waits a quarter of the shot interval
  EXPECT_LT(AngleBetween(carousel.localRotation(), start), 1e-3f);
  // Fired at 0.2 s, while the first turn is still waiting: that turn is completed at once, so the
  // second one starts from a whole step.
  Fire();
  EXPECT_LT(AngleBetween(carousel.localRotation(), oneTurn), 1e-2f);
  world.Seconds(0.5f);
  // Half a second after the second shot, 0.25 s went to waiting and 0.25 s to turning, so the
  // carousel is between the two stops.
  const float midway = AngleBetween(carousel.localRotation(), oneTurn);
  EXPECT_GT(midway, 1);
  EXPECT_LT(midway, 72);
  world.Seconds(0.3f);  // 0.25 s wait plus 0.5 s turn
  EXPECT_LT(AngleBetween(carousel.localRotation(), twoTurns), 1e-2f);
}

// At two shots a second the shot interval is 0.5 s: the turn waits 0.125 s and takes 0.25 s.
TEST_F(CharacterRig, TheTurnFollowsTheShotIntervalAtFireRateTwo) {
  Settings().SetFloat("BaseRate", 2);
  ASSERT_FLOAT_EQ(PlayerStatManager::Instance()->BulletRate(), 2);
  Transform& carousel = *rig->spools();
  const Quat start = carousel.localRotation();
  const Quat oneTurn = start * EulerToQuat({0, 72, 0});

  Fire();
  world.Seconds(0.1f);
  EXPECT_LT(AngleBetween(carousel.localRotation(), start), 1e-3f) << "still waiting";
  world.Seconds(0.15f);  // 0.25 s: halfway through the turn
  const float midway = AngleBetween(carousel.localRotation(), start);
  // An even turn would be at 36 degrees here; the wide limits also accept one that speeds up and
  // slows down.
  EXPECT_GT(midway, 10);
  EXPECT_LT(midway, 62);
  world.Seconds(0.15f);  // 0.4 s: past 0.125 + 0.25
  EXPECT_LT(AngleBetween(carousel.localRotation(), oneTurn), 1e-2f);
}

TEST_F(CharacterRig, LoadEvolveKeepsToTheLastOutfitAndPicksSkinAndShoes) {
  Transform& outfits = *rig->_outfits;
  Transform& hairs = *rig->_hairs;
  ASSERT_EQ(outfits.childCount(), 5);
  // Kept as a reference, so each LoadEvolve below shows up in it without another lookup.
  const auto& body = outfits.gameObject().Get<Renderer>()->materials;
  struct Case {
    int level, shown;
    bool transparent;
  };
  // Level 9 is held to 4, the last of five outfits. Levels 0 and 2 use the transparent skin, and
  // the order of the cases makes the skin change in both directions.
  const Case cases[] = {{9, 4, false}, {2, 2, true}, {0, 0, true}, {1, 1, false}, {4, 4, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    rig->LoadEvolve(c.level);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(outfits.GetChild(i)->gameObject().activeSelf(), i == c.shown);
      EXPECT_EQ(hairs.GetChild(i)->gameObject().activeSelf(), i == c.shown);
    }
    // Material 0 is the skin and material 5 the shoes; the shoes follow the outfit shown, not the
    // level asked for.
    EXPECT_EQ(body[0].name, c.transparent ? rig->_transparentSkin.name : rig->_normalSkin.name);
    EXPECT_EQ(body[5].name, rig->_shoeMaterials[static_cast<std::size_t>(c.shown)].name);
    EXPECT_EQ(body[5].color, rig->_shoeMaterials[static_cast<std::size_t>(c.shown)].color);
  }
}

TEST_F(CharacterRig, EvolveChangesTheDressThroughTheEvolveClip) {
  rig->Evolve(7);
  EXPECT_TRUE(rig->evolving());
  // The old outfit is still on right after the call: the change waits for the clip.
  EXPECT_TRUE(rig->_outfits->GetChild(0)->gameObject().activeSelf());
  world.Seconds(1);  // past the clip's dress change
  EXPECT_TRUE(rig->evolving());
  // The requested 7 was limited to the last outfit, 4, and the rig is still evolving after the
  // dress has changed.
  EXPECT_EQ(rig->level(), 4);
  EXPECT_TRUE(rig->_outfits->GetChild(4)->gameObject().activeSelf());
  world.Seconds(1);
  EXPECT_FALSE(rig->evolving());
}

TEST_F(CharacterRig, RunEventsDriveTheAnimatorAndTheLimbDriver) {
  Animator& anim = *rig->animator();
  IKController& ik = *rig->ikController();
  EXPECT_FALSE(ik.ikActive);
  EXPECT_FALSE(rig->_ropeUiCanvas->activeSelf());
  EXPECT_EQ(rig->_firstRopeText->text, "1");  // authored content until the first shot

  Settings().SetFloat("BaseRate", 2);  // a rate whose inverse differs from it
  gm->StartGame();
  EXPECT_TRUE(rig->_ropeUiCanvas->activeSelf());
  EXPECT_TRUE(ik.ikActive);
  EXPECT_TRUE(anim.GetBool(CharacterController::RUNNING));
  EXPECT_TRUE(anim.GetBool(CharacterController::FIRE));
  // The animator gets shots per second, 2, and not the interval of 0.5 s.
  EXPECT_FLOAT_EQ(anim.GetFloat(CharacterController::FIRE_RATE), 2);
  world.Seconds(0.25f);
  // A quarter of a second into the run the rig has settled at its running place, facing straight
  // ahead.
  EXPECT_EQ(rig->transform().localPosition(), Vec3(0, -1, 0));
  EXPECT_LT(AngleBetween(rig->transform().localRotation(), kIdentity), 1e-3f);

  EventManager::OnPlayerEnterPhase.Raise();
  // Entering a phase stops the limb driver and the firing and slows the run to 1; leaving it
  // restores both and sets 1.5.
  EXPECT_FALSE(ik.ikActive);
  EXPECT_FALSE(anim.GetBool(CharacterController::FIRE));
  EXPECT_FLOAT_EQ(anim.GetFloat(CharacterController::RUN_SPEED), 1);
  EventManager::OnPlayerExitPhase.Raise();
  EXPECT_TRUE(ik.ikActive);
  EXPECT_TRUE(anim.GetBool(CharacterController::FIRE));
  EXPECT_FLOAT_EQ(anim.GetFloat(CharacterController::RUN_SPEED), 1.5f);

  // A disabled rig does not hear the events; enabled again it hears each once.
  rig->enabled(false);
  EventManager::OnPlayerEnterPhase.Raise();
  // The same event cleared this flag a moment ago, so finding it still set shows that the disabled
  // rig did not react.
  EXPECT_TRUE(anim.GetBool(CharacterController::FIRE));
  rig->enabled(true);

  EventManager::OnplayerHitFinWall.Raise();
  EXPECT_FALSE(ik.ikActive);
  EXPECT_FALSE(anim.GetBool(CharacterController::RUNNING));
  EXPECT_FALSE(anim.GetBool(CharacterController::FIRE));
}

TEST_F(CharacterRig, SpoolsDamageSetsTheFirstSpoolOfEverySlotToTheRopeDamage) {
  // The upgrade level is raised first, so the rope damage read next already includes it.
  EX_IncrementalManager::Instance()->FindIncremental("Damage")->level = 4;
  const float rope = PlayerStatManager::Instance()->RopeDamage();
  AddSpool(2, 40);
  rig->SetSpoolsDamage();
  for (int slot = 0; slot < rig->spools()->childCount(); ++slot)
    EXPECT_FLOAT_EQ(SpoolOf(slot).damage(), rope);
  // The added spool is second in its slot and keeps its own 40; only the first spool of a slot
  // takes the rope damage.
  EXPECT_FLOAT_EQ(SpoolOf(2, 1).damage(), 40);
}

}  // namespace
}  // namespace sr
