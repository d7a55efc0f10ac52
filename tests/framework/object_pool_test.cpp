/*
 * Exercises the object pool from filling to reuse: instances are handed out active, and returned
 * ones are switched off, parked under the pool's own parent and queued for the next request. A dry
 * pool makes new instances up to a limit, then hands out null. The last test goes through
 * ParticleManager, whose timed return follows game time, so it steps the headless host and changes
 * the time scale.
 */
#include <gtest/gtest.h>

#include "framework/object_pool.h"
#include "framework/particle_manager.h"
#include "platform/core/headless_host.h"
#include "platform/core/log.h"
#include "platform/render/particle_effect.h"

namespace sr {
namespace {

class ObjectPoolTest : public ::testing::Test {
 protected:
  // The list is set before EndBuild() so that it is in place when the pool fills itself; the tests
  // find the instances ready as soon as this returns.
  ObjectPool& MakePool(std::vector<ObjectPool::PooledObject> entries) {
    engine.scene().BeginBuild();
    ObjectPool& pool = NewObject("ObjectPool").Add<ObjectPool>();
    pool.objectsToPool = std::move(entries);
    engine.scene().EndBuild();
    return pool;
  }
  // Must stay first: members are initialised in the order they are declared, and the host and both
  // templates use the engine.
  Engine engine;
  HeadlessHost host{engine};
  const Prefab* shot = engine.prefabs().Register("Shot", [](GameObject&) {});
  // Does not play by itself, so an effect seen playing was started by whoever asked for it.
  const Prefab* spark = engine.prefabs().Register(
      "Spark", [](GameObject& o) { o.Add<ParticleEffect>().playOnEnable = false; });
};

// The eleventh request finds the queue empty and gets a new instance. Returning it leaves 11
// queued: the pool keeps what it grew by.
TEST_F(ObjectPoolTest, ElevenRequestsGrowByOneAndAllElevenComeBack) {
  ObjectPool& pool = MakePool({{shot, 10}});
  ASSERT_EQ(pool.GetObjectPool(shot)->size(), 10u);
  std::vector<GameObject*> out;
  for (int i = 0; i < 11; ++i) out.push_back(pool.GetObject(shot));
  EXPECT_TRUE(pool.GetObjectPool(shot)->empty());
  for (GameObject* o : out) {
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->activeSelf());
    EXPECT_EQ(o->name(), "Shot");
  }
  for (GameObject* o : out) pool.ReturnPooledObject(*o);
  EXPECT_EQ(pool.GetObjectPool(shot)->size(), 11u);
}

// Content that asks for shots faster than they come back (a firing clip of a millisecond, a range
// of days) runs the pool dry instead of growing it without end; returns refill it.
TEST_F(ObjectPoolTest, GrowthStopsAtTheMostInstancesWithOneReport) {
  ObjectPool& pool = MakePool({{shot, 2}, {spark, 300}});
  LogCapture log;
  std::vector<GameObject*> out;
  // Asks 306 times with a limit of 256, so the last 50 requests get null, yet the shortage is
  // logged once.
  for (int i = 0; i < ObjectPool::kMostInstances + 50; ++i)
    if (GameObject* o = pool.GetObject(shot)) out.push_back(o);
  EXPECT_EQ(out.size(), static_cast<std::size_t>(ObjectPool::kMostInstances));
  EXPECT_EQ(log.Count("all 256 instances of 'Shot' are in use"), 1);
  pool.ReturnPooledObject(*out.back());
  EXPECT_EQ(pool.GetObject(shot), out.back()) << "a returned instance is handed out again";
  // The cap of 1000 ends the loop even if the pool were to grow without limit.
  int sparks = 0;
  while (pool.GetObject(spark) && sparks < 1000) ++sparks;
  EXPECT_EQ(sparks, 300) << "a larger pool size is its own limit";
}

// Both instances are out, so the queue holds just what comes back: b first, then a, and they are
// handed out in that order.
TEST_F(ObjectPoolTest, ReturnsAreReusedFirstInFirstOutAtTheOrigin) {
  ObjectPool& pool = MakePool({{shot, 2}});
  GameObject* a = pool.GetPooledObject(shot, {1, 2, 3}, EulerToQuat({0, 90, 0}), nullptr);
  GameObject* b = pool.GetObject(shot);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->transform().position(), Vec3(1, 2, 3));
  pool.ReturnPooledObject(*b);
  pool.ReturnPooledObject(*a);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(a->transform().parent(), pool.poolParent());
  EXPECT_EQ(pool.poolParent()->gameObject().name(), "Object Pool");
  EXPECT_EQ(a->transform().position(), Vec3(0, 0, 0));
  // A quaternion and its negative are the same rotation, so the absolute value of the dot product
  // is compared.
  EXPECT_GT(std::abs(glm::dot(a->transform().rotation(), kIdentity)), 0.99999f);
  EXPECT_EQ(pool.GetObject(shot), b);
  EXPECT_EQ(pool.GetObject(shot), a);
}

TEST_F(ObjectPoolTest, UnlistedTemplatesAndStrangersAreRefused) {
  ObjectPool& pool = MakePool({{shot, 1}});
  // The template is registered with the engine but not listed in this pool, and only the list
  // counts.
  EXPECT_EQ(pool.GetObject(spark), nullptr);
  GameObject& stranger = NewObject("Stranger");
  LogCapture log;
  pool.ReturnPooledObject(stranger);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(stranger.activeSelf()) << "left as it was";
}

TEST_F(ObjectPoolTest, ATemplateListedTwiceKeepsTheLaterList) {
  ObjectPool& pool = MakePool({{shot, 3}, {shot, 5}});
  // Neither the first size, 3, nor the sum, 8.
  EXPECT_EQ(pool.GetObjectPool(shot)->size(), 5u);
}

// No delay (or a negative one) returns at once, within the call: the next request gets it back.
TEST_F(ObjectPoolTest, ReturnWithoutDelayTakesTheInstanceBackAtOnce) {
  ObjectPool& pool = MakePool({{shot, 1}});
  for (const float delay : {0.0f, -1.0f}) {
    GameObject* o = pool.GetObject(shot);
    ASSERT_NE(o, nullptr);
    // The only instance is out, so a size of 1 after the return can come from nothing but that
    // return.
    ASSERT_TRUE(pool.GetObjectPool(shot)->empty());
    pool.ReturnToPool(*o, delay);
    EXPECT_FALSE(o->activeSelf()) << delay;
    EXPECT_EQ(o->transform().parent(), pool.poolParent()) << delay;
    ASSERT_EQ(pool.GetObjectPool(shot)->size(), 1u) << delay;
    EXPECT_EQ(pool.GetObject(shot), o) << delay;
    // Puts the instance back so the next delay starts with a full pool.
    pool.ReturnPooledObject(*o);
  }
}

TEST_F(ObjectPoolTest, DelayedReturnWaitsForGameTime) {
  ObjectPool& pool = MakePool({{spark, 1}});
  engine.scene().BeginBuild();
  auto& particles = NewObject("Particles").Add<ParticleManager>();
  engine.scene().EndBuild();
  GameObject* effect = particles.InsParticleGameObject(spark, {0, 1, 2}, 2.0f);
  ASSERT_NE(effect, nullptr);
  EXPECT_TRUE(effect->Get<ParticleEffect>()->isPlaying());
  host.RunSeconds(1.0f);
  engine.time().timeScale = 0;
  host.RunSeconds(5.0f);
  EXPECT_TRUE(effect->activeSelf()) << "the cheat panel's pause holds the return";
  engine.time().timeScale = 1;
  host.RunSeconds(0.9f);
  EXPECT_TRUE(effect->activeSelf());
  host.RunSeconds(0.2f);
  EXPECT_FALSE(effect->activeSelf());
  EXPECT_EQ(pool.GetObjectPool(spark)->size(), 1u);
}

}  // namespace
}  // namespace sr
