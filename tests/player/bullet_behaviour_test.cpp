/*
 * Fires pooled rope shots in the real game scene and checks what ends their flight, how they look
 * and how they return to the pool. Take gets a shot from the pool and sets its damage, Target puts
 * a box in its path, and the world or a separate host then runs frames. A shot ends by hitting
 * something that stops it or by using up its range, and the two endings differ in haptics, hit
 * flag and rope length. Idle and ActiveHitParticles inspect the outcome from the pool's list and
 * the scene's roots.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "framework/ex_game_manager.h"
#include "framework/i_damageable.h"
#include "framework/object_pool.h"
#include "platform/physics/box_collider.h"
#include "platform/render/bone_jiggle.h"
#include "platform/render/renderer.h"
#include "player/bullet_behaviour.h"
#include "player/player_stat_manager.h"
#include "player/rope_bullet.h"
#include "support/game_world.h"
#include "track/level_end_fashion_door_controller.h"

namespace sr {
namespace {

// A damageable target that remembers every hit and where the shot stood at that moment.
class HitRecorder : public Behaviour, public IDamageable {
 public:
  void Hit(float damage) override {
    hits.push_back(damage);
    // Copied at the moment of the hit, because the shot is back at the origin by the time the test
    // looks at it.
    if (shot) shotAtHit = shot->position();
  }
  std::vector<float> hits;
  // Optional: while it is null only the damage is recorded.
  Transform* shot = nullptr;
  Vec3 shotAtHit{0, 0, 0};
};

// The real game scene, with shots taken from its pool far to the side of the runner.
class RopeShot : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Start();
    pool = ObjectPool::Instance();
    shotTemplate = world.engine.prefabs().Find("RopeBullet");
    // A fatal failure here keeps the test body from running, so the tests can use the template and
    // its pool without checking them again.
    ASSERT_NE(shotTemplate, nullptr);
    ASSERT_NE(pool->GetObjectPool(shotTemplate), nullptr);
  }

  BulletBehaviour& Take(float damage, Vec3 at = {20, 1, 0}) {
    GameObject* shot = pool->GetPooledObject(shotTemplate, at, kIdentity, nullptr);
    // The fatal ASSERT macros work only in functions returning void, so a helper that returns a
    // reference has to use EXPECT.
    EXPECT_NE(shot, nullptr);
    BulletBehaviour& bullet = *shot->Get<BulletBehaviour>();
    bullet.damage(damage);
    return bullet;
  }

  // A box straddling the flight line 3 units ahead of the shots.
  GameObject& Target(const char* name, Vec3 at = {20, 1, 3}) {
    GameObject& target = NewObject(name);
    target.transform().position(at);
    target.Add<BoxCollider>();
    return target;
  }

  bool Idle(const BulletBehaviour& shot) {
    // The pool's list holds the shots waiting for use, so finding this object in it means the shot
    // was handed back.
    for (const auto& ref : *pool->GetObjectPool(shotTemplate))
      if (ref.get() == &shot.gameObject()) return true;
    return false;
  }

  std::vector<GameObject*> ActiveHitParticles() {
    std::vector<GameObject*> found;
    // Looks at active root objects only; particles that are switched off or sit under a parent are
    // not counted.
    for (Transform* root : CurrentScene().roots())
      if (root->gameObject().name() == "BulletHitParticle" && root->gameObject().activeSelf())
        found.push_back(&root->gameObject());
    return found;
  }

  GameWorld world;
  ObjectPool* pool = nullptr;
  const Prefab* shotTemplate = nullptr;
};

TEST_F(RopeShot, HitsTheFirstDamageableWithAParticleAndASelectionHaptic) {
  GameObject& target = Target("Gate");
  auto& recorder = target.Add<HitRecorder>();
  BulletBehaviour& shot = Take(7);
  recorder.shot = &shot.transform();
  RopeBullet& rope = *shot.ropeBullet();
  world.Seconds(0.5f);

  ASSERT_EQ(recorder.hits, std::vector<float>{7});
  EXPECT_TRUE(shot.isHit);
  EXPECT_FALSE(shot.gameObject().activeSelf());
  EXPECT_TRUE(Idle(shot));
  EXPECT_EQ(shot.transform().position(), Vec3(0, 0, 0));
  ASSERT_EQ(world.haptics.calls(),
            std::vector<HapticCall>{HapticCall::Of(HapticPreset::Selection)});

  const auto particles = ActiveHitParticles();
  ASSERT_EQ(particles.size(), 1u);
  // The particle appears one unit in front of the target side, back along the flight: a hit at z 2
  // would put it at z 1.
  const Vec3 expected = recorder.shotAtHit - Vec3(0, 0, 1);
  EXPECT_EQ(particles[0]->transform().position(), expected);
  // The rope keeps its length on a hit; only an expired shot shrinks.
  EXPECT_FLOAT_EQ(rope.transform().localScale().z, 1);
  // By now the particle's time is up and it is no longer active in the scene.
  world.Seconds(2.1f);
  EXPECT_TRUE(ActiveHitParticles().empty());
}

TEST_F(RopeShot, PassesObstaclesPlainCollidersAndOpenDoorsButALockedDoorAbsorbsIt) {
  struct Case {
    const char* name;
    bool damageable;
    const char* tag;
    int door;  // 0 none, 1 open, 2 locked
    bool stops;
  };
  const Case cases[] = {
      {"damageable obstacle", true, "Obstacle", 0, false},
      {"plain collider", false, "Untagged", 0, false},
      {"open door", false, "Untagged", 1, false},
      {"locked door", false, "Untagged", 2, true},
  };
  float x = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.haptics.Clear();
    // Each case gets a lane of its own, 10 units further out, so targets left from earlier cases
    // are not in the way.
    x += 10;
    GameObject& target = Target(c.name, {x, 1, 3});
    target.tag(c.tag);
    // The tag decides here: an obstacle is passed even though it carries a damageable behaviour.
    HitRecorder* recorder = c.damageable ? &target.Add<HitRecorder>() : nullptr;
    // Without a fashion bar the player's level counts as 0: a door demanding 0 is open.
    if (c.door) target.Add<LevelEndFashionDoorController>()._fashionLevel = c.door == 1 ? 0 : 1000;
    BulletBehaviour& shot = Take(5, {x, 1, 0});
    world.Seconds(0.3f);

    EXPECT_EQ(shot.gameObject().activeSelf(), !c.stops);
    EXPECT_EQ(shot.isHit, c.stops);
    if (recorder) {
      EXPECT_TRUE(recorder->hits.empty());
    }
    if (c.stops) {
      EXPECT_EQ(world.haptics.calls(),
                std::vector<HapticCall>{HapticCall::Of(HapticPreset::Selection)});
    } else {
      // Beyond the target's centre at z 3, so the shot went through and did not just fail to
      // arrive.
      EXPECT_GT(shot.transform().position().z, 4);
      EXPECT_TRUE(world.haptics.calls().empty());
    }
    world.Seconds(1);
  }
}

TEST_F(RopeShot, FlightEndsOnTheFrameWhereTheRangeIsReachedAndTheRopeShrinks) {
  struct Case {
    float range;
    float frameSeconds;
    int lastFrame;  // the frame whose step reaches the range
  };
  // 0.5 s in steps of 0.125 s lands exactly on zero: zero left counts as spent.
  const Case cases[] = {{0.6f, 1.0f / 60.0f, 36}, {0.5f, 0.125f, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range);
    // Set before the shot is taken, so that its flight starts with this case's range.
    world.memory_.SetFloat("BaseRange", c.range);
    ASSERT_EQ(PlayerStatManager::Instance()->BulletRange(), c.range);
    // A host of its own gives each case its frame length while driving the same engine as the
    // world.
    HeadlessHost host(world.engine, c.frameSeconds);
    BulletBehaviour& shot = Take(1);
    RopeBullet& rope = *shot.ropeBullet();
    BoneJiggle* jiggle = rope.ropeJiggle();
    ASSERT_NE(jiggle, nullptr);
    EXPECT_TRUE(jiggle->enabled());

    // Stops one frame short, so the next single frame pins down exactly when the shot ends.
    host.RunFrames(c.lastFrame - 1);
    ASSERT_TRUE(shot.gameObject().activeSelf());
    // Shows that the shot really flew: in the second case 3 of 4 frames are done, 0.375 s of
    // flight against the 0.25 s asked for.
    EXPECT_GT(shot.transform().position().z, 0.5f * c.range * shot.bulletSpeed);
    EXPECT_FLOAT_EQ(rope.transform().localScale().z, 1);
    host.RunFrames(1);
    EXPECT_FALSE(shot.gameObject().activeSelf());
    EXPECT_TRUE(Idle(shot));
    // Running out of range is not a hit: the flag stays false and no haptic plays, although the
    // collider is off as well.
    EXPECT_FALSE(shot.isHit);
    EXPECT_FALSE(shot.bulletCollider->enabled());
    EXPECT_FALSE(jiggle->enabled());
    EXPECT_TRUE(world.haptics.calls().empty());

    host.RunSeconds(1.05f);
    EXPECT_FLOAT_EQ(rope.transform().localScale().z, 0);
    EXPECT_FLOAT_EQ(jiggle->transform().localScale().z, 0);
  }
}

TEST_F(RopeShot, ColourFollowsTheEvolveThresholds) {
  EX_GameManager& gm = *EX_GameManager::Instance();
  const Color c0{1, 0, 0, 1}, c1{0, 1, 0, 1}, c2{0, 0, 1, 1};
  gm.evolveColors = {c0, c1, c2};
  struct Case {
    std::vector<int> thresholds;
    float damage;
    Color colour;
  };
  // A threshold is met when the damage equals it, so 10 already gives the second colour. Damage
  // below the first threshold still gets the first colour.
  const Case cases[] = {
      {{0, 10, 30}, 5, c0},      {{0, 10, 30}, 10, c1},
      {{0, 10, 30}, 45, c2},     {{5, 10, 30}, 1, c0},  // below the first threshold
      {{0, 10, 30, 50}, 60, c0},  // past the colours: two below their count, then one less
  };
  for (const Case& c : cases) {
    gm.evolveDamages = c.thresholds;
    BulletBehaviour& shot = Take(c.damage);
    // Read without running a frame, so the colour has to be in place as soon as Take has set the
    // damage.
    EXPECT_EQ(shot.GetColor(), c.colour) << c.damage;
    shot.DestroyBullet();
  }
}

TEST_F(RopeShot, ARightHandRopeSwingsMirroredAndStaysRightHandedOnReuse) {
  BulletBehaviour& left = Take(1, {20, 1, 0});
  BulletBehaviour& right = Take(1, {24, 1, 0});
  // Passing true marks the shot as right-handed; the other one keeps the left-handed default.
  right.SetColor(true);
  const Transform& leftRope = left.ropeBullet()->transform();
  const Transform& rightRope = right.ropeBullet()->transform();
  float peak = 0;
  for (int frame = 0; frame < 30; ++frame) {
    world.Frames(1);
    EXPECT_FLOAT_EQ(leftRope.localPosition().x, -rightRope.localPosition().x);
    EXPECT_GE(leftRope.localPosition().x, 0);  // the left rope swings to +x first
    peak = std::max(peak, leftRope.localPosition().x);
  }
  // The sideways swing reaches 0.2 units; checking the peak rules out two ropes that match only
  // because neither moves.
  EXPECT_NEAR(peak, 0.2f, 1e-4f);

  // Take every idle shot until the right-hand one comes back round.
  world.Seconds(1);
  ASSERT_FALSE(right.gameObject().activeSelf());
  // The limit of 20 ends the loop if the shot never comes back. Take does not set the hand, so a
  // right-handed result must have been kept from the first use.
  for (int i = 0; i < 20 && !right.gameObject().activeSelf(); ++i) Take(1);
  ASSERT_TRUE(right.gameObject().activeSelf());
  EXPECT_TRUE(right.ropeBullet()->right());
  EXPECT_FALSE(left.ropeBullet()->right());
}

}  // namespace
}  // namespace sr
