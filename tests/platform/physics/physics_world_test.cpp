/*
 * Drives PhysicsWorld through a headless host, one step per frame, and checks which trigger hooks
 * colliders hear and when. Most tests place a few volumes, run a set number of frames and compare
 * the log, folded by Summary into text such as "E20:Gate S21-29:Gate X30:Gate". The last two run
 * crowds of volumes and compare the pairs built up from the hooks with PairsThatOverlap, which
 * tests every pair directly.
 */
#include "platform/physics/physics_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <utility>

#include "physics_test_support.h"
#include "platform/core/headless_host.h"
#include "platform/core/log.h"

namespace sr {
namespace {

using namespace physics_test;

// One physics step per frame; a body at 10 units/s moves 0.2 per step.
constexpr float kStep = 0.02f;

// The runner crosses a fixed gate in three arrangements of shape, trigger side and collider owner,
// and the timing must be the same in each.
TEST(PhysicsWorld, MovingBodyEntersStaysAndExitsAStaticVolume) {
  struct Case {
    const char* name;
    bool sphereMover, moverIsTrigger, colliderOnChild, sphereGate;
  };
  const Case cases[] = {
      {"trigger ball on the body's object meets a plain box", true, true, false, false},
      {"plain box on the body's object meets a trigger box", false, false, false, false},
      {"trigger ball on a child of the body meets a plain ball", true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    HeadlessHost host(engine, kStep);
    std::vector<Heard> runner, volume, gate, muted;

    // Shapes of half size 0.5 meet when 1 apart: from z 4 to 6, i.e. frames 20 to 29.
    GameObject& body = Place("Runner", {0, 0, 0.1f});
    // The start at 0.1 puts the body at 3.9, 4.1 and so on to 5.9, 6.1, so no frame lands on the
    // limits 4 and 6, where rounding would decide the outcome.
    AddBody(body, {0, 0, 10});
    // Place sets a world position, so the child sits exactly on its body and meets the gate on the
    // same frames as a collider on the body itself.
    GameObject& holder =
        c.colliderOnChild ? Place("Volume", {0, 0, 0.1f}, &body.transform()) : body;
    if (c.sphereMover)
      AddSphere(holder, 0.5f, c.moverIsTrigger);
    else
      AddBox(holder, {1, 1, 1}, c.moverIsTrigger);
    Listen(body, runner);
    if (c.colliderOnChild) Listen(holder, volume);

    // The gate gets the opposite trigger flag, so exactly one side of the pair is a trigger.
    GameObject& g = Place("Gate", {0, 0, 5});
    if (c.sphereGate)
      AddSphere(g, 0.5f, !c.moverIsTrigger);
    else
      AddBox(g, {1, 1, 1}, !c.moverIsTrigger);
    Listen(g, gate);
    // A second listener on the same object shows that hooks are withheld per behaviour, not per
    // object.
    Listen(g, muted).enabled(false);

    host.RunFrames(35);
    const std::string other = holder.name();
    EXPECT_EQ(Summary(gate), "E20:" + other + " S21-29:" + other + " X30:" + other);
    EXPECT_EQ(Summary(runner), "E20:Gate S21-29:Gate X30:Gate")
        << "the body's object hears its colliders";
    if (c.colliderOnChild) {
      EXPECT_EQ(Summary(volume), Summary(runner));
    }
    EXPECT_TRUE(muted.empty()) << "disabled behaviours hear nothing";
    // All 35 steps count, ending at 7.1: the overlap does not slow the body, even where one side
    // is a plain collider.
    EXPECT_NEAR(body.transform().position().z, 0.1f + 35 * 0.2f, 1e-4);
  }
}

TEST(PhysicsWorld, KinematicBodyHoldsStillAndKeepsItsPair) {
  Engine engine;
  HeadlessHost host(engine, kStep);
  std::vector<Heard> heard;
  GameObject& runner = Place("Runner", {0, 0, 4.5f});
  Rigidbody& rb = AddBody(runner, {0, 0, 10});
  AddSphere(runner);
  Listen(runner, heard);
  AddBox(Place("Gate", {0, 0, 5}), {1, 1, 1}, false);

  // The first step takes the runner from 4.5 to 4.7, already within 1 of the gate, so it enters on
  // frame 1.
  host.RunFrames(1);
  rb.isKinematic = true;
  rb.useGravity = true;
  const Vec3 held = runner.transform().position();
  // Frames 2 to 6 pass without motion, yet the pair must go on reporting stays.
  host.RunFrames(5);
  EXPECT_EQ(runner.transform().position(), held);
  EXPECT_EQ(rb.velocity, Vec3(0, 0, 10))
      << "a kinematic body keeps its velocity and feels no gravity";

  rb.isKinematic = false;
  rb.useGravity = false;
  host.RunFrames(10);
  // Moving again from z 4.7: 5.9 at frame 12, out at 6.1 on frame 13.
  EXPECT_EQ(Summary(heard), "E1:Gate S2-12:Gate X13:Gate");
}

TEST(PhysicsWorld, GravityAcceleratesOnlyBodiesThatUseIt) {
  Engine engine;
  HeadlessHost host(engine, kStep);
  GameObject& falling = Place("Falling", {0, 10, 0});
  Rigidbody& fall = AddBody(falling, {1, 0, 0});
  fall.useGravity = true;
  GameObject& floating = Place("Floating", {0, 10, 0});
  AddBody(floating, {1, 0, 0});

  host.RunFrames(5);
  // Velocity first, then position: y = 10 - g dt^2 (1 + 2 + 3 + 4 + 5).
  EXPECT_NEAR(fall.velocity.y, -9.81f * kStep * 5, 1e-5);
  // The drop is 9.81 * 0.0004 * 15 = 0.05886. Moving before updating the velocity would sum 0 to 4
  // instead, giving 0.03924, which is far outside the tolerance.
  EXPECT_NEAR(falling.transform().position().y, 10 - 9.81f * kStep * kStep * 15, 1e-5);
  EXPECT_EQ(floating.transform().position(), Vec3(5 * kStep, 10, 0));
}

// A collider leaving mid-overlap, from inside a hook: the mover's first stay with B1 (frame 2)
// removes the mover or B1. No exit follows, not even later in the same step; a volume switched
// back on after frame 4 enters afresh.
TEST(PhysicsWorld, RemovedColliderLeavesItsPairsWithoutExit) {
  enum class How { Disable, Deactivate, Destroy };
  struct Case {
    const char* name;
    bool removeMover;
    How how;
    const char *mover, *b1, *b2;
  };
  // The last three strings are the logs expected by the mover, B1 and B2. B1 has no stay on frame
  // 2 in any case, because the mover's hook runs first and removes the pair before B1's turn.
  const Case cases[] = {
      {"mover's collider disabled", true, How::Disable, "E1:B1 E1:B2 S2:B1 E5:B1 E5:B2",
       "E1:Mover E5:Mover", "E1:Mover E5:Mover"},
      {"mover deactivated", true, How::Deactivate, "E1:B1 E1:B2 S2:B1 E5:B1 E5:B2",
       "E1:Mover E5:Mover", "E1:Mover E5:Mover"},
      {"mover destroyed", true, How::Destroy, "E1:B1 E1:B2 S2:B1", "E1:Mover", "E1:Mover"},
      {"B1's collider disabled", false, How::Disable, "E1:B1 E1:B2 S2:B1 S2-4:B2 E5:B1 S5:B2",
       "E1:Mover E5:Mover", "E1:Mover S2-5:Mover"},
      {"B1 deactivated", false, How::Deactivate, "E1:B1 E1:B2 S2:B1 S2-4:B2 E5:B1 S5:B2",
       "E1:Mover E5:Mover", "E1:Mover S2-5:Mover"},
      {"B1's parent destroyed", false, How::Destroy, "E1:B1 E1:B2 S2:B1 S2-5:B2", "E1:Mover",
       "E1:Mover S2-5:Mover"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    HeadlessHost host(engine, kStep);
    std::vector<Heard> mover, b1, b2;
    // The mover stands still and overlaps both boxes from frame 1. B1 and B2 are plain and have no
    // body, so they form no pair with each other.
    GameObject& m = Place("Mover", {0, 0, 0});
    AddBody(m);
    BoxCollider& moverBox = AddBox(m);
    Listener& moverEar = Listen(m, mover);
    GameObject& b1Parent = Place("B1 parent", {0, 0, 0});
    GameObject& b1Object = Place("B1", {0, 0, 0.5f}, &b1Parent.transform());
    // Created before B2's box, so its pair is handled first and the removal happens while the stay
    // with B2 is still to come.
    BoxCollider& b1Box = AddBox(b1Object, {1, 1, 1}, false);
    Listen(b1Object, b1);
    GameObject& b2Object = Place("B2", {0, 0, -0.5f});
    AddBox(b2Object, {1, 1, 1}, false);
    Listen(b2Object, b2);

    GameObject& target = c.removeMover ? m : b1Object;
    Collider& targetBox = c.removeMover ? static_cast<Collider&>(moverBox) : b1Box;
    moverEar.then = [&, done = false](char hook, Collider& other) mutable {
      // Acts on the first stay with B1 and then does nothing more, so volumes switched back on
      // later are left alone.
      if (done || hook != 'S' || &other != &b1Box) return;
      done = true;
      switch (c.how) {
        case How::Disable:
          targetBox.enabled(false);
          break;
        case How::Deactivate:
          target.SetActive(false);
          break;
        case How::Destroy:
          // B1 is destroyed through its parent, which checks that the removal reaches colliders
          // further down the hierarchy.
          Destroy(c.removeMover ? m : b1Parent);
          break;
      }
    };
    host.RunFrames(4);
    // Both pairs include the mover, so none is left without it; if B1 went instead, the pair of
    // the mover and B2 remains.
    EXPECT_EQ(engine.System<PhysicsWorld>().pairCount(), c.removeMover ? 0u : 1u);
    // Switched back on between frames 4 and 5, hence the enters on frame 5. The destroyed cases
    // have nothing to bring back and show none.
    if (c.how == How::Disable) targetBox.enabled(true);
    if (c.how == How::Deactivate) target.SetActive(true);
    host.RunFrames(1);
    EXPECT_EQ(Summary(mover), c.mover);
    EXPECT_EQ(Summary(b1), c.b1);
    EXPECT_EQ(Summary(b2), c.b2);
  }
}

// A pair counts only if at least one side is a trigger, at least one has a body, and the two do
// not belong to the same body. Each case breaks one of these.
TEST(PhysicsWorld, PairsWithoutATriggerOrABodyReportNothing) {
  struct Case {
    const char* name;
    bool firstBody, firstTrigger, secondBody, secondTrigger, secondOnFirstsChild;
  };
  const Case cases[] = {
      {"two static triggers", false, true, false, true, false},
      {"two plain colliders on bodies", true, false, true, false, false},
      {"a trigger and a plain collider of one body", true, true, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    HeadlessHost host(engine, kStep);
    std::vector<Heard> heard;
    GameObject& a = Place("A", {0, 0, 0});
    if (c.firstBody) AddBody(a, {0, 0, 1});
    AddBox(a, {1, 1, 1}, c.firstTrigger);
    // Only 0.2 apart, and bodies move at equal speed, so the shapes overlap throughout and the
    // silence cannot come from distance. In the third case B hangs under A and so belongs to A's
    // body.
    GameObject& b = Place("B", {0, 0, 0.2f}, c.secondOnFirstsChild ? &a.transform() : nullptr);
    if (c.secondBody) AddBody(b, {0, 0, 1});
    AddSphere(b, 0.5f, c.secondTrigger);
    Listen(a, heard);
    Listen(b, heard);
    host.RunFrames(3);
    EXPECT_TRUE(heard.empty()) << Summary(heard);
  }
}

TEST(PhysicsWorld, HooksOfAStepGoEntersThenStaysThenExitsEachInInstanceIdOrder) {
  Engine engine;
  HeadlessHost host(engine, kStep);
  // Made in this order, so their ids ascend D, B, C, A; their places along z say otherwise. D only
  // touches the mover's second place along z, and touching counts.
  AddBox(Place("D", {0.2f, 0, 11}), {1, 1, 1}, false);
  AddBox(Place("B", {0, 0, 10}), {1, 1, 1}, false);
  AddBox(Place("C", {0, 0, 5}), {1, 1, 14}, false);
  AddBox(Place("A", {0, 0, 0}), {1, 1, 1}, false);
  std::vector<Heard> heard;
  GameObject& mover = Place("Mover", {0, 0, 0});
  AddBody(mover);
  AddBox(mover);
  Listen(mover, heard);

  host.RunFrames(1);
  // The jump yields all three kinds of hook in one step: the mover leaves A, reaches B and D, and
  // stays inside C, which spans z from -2 to 12. D spans 10.5 to 11.5 and the mover now ends at
  // 10.5, so they just touch.
  mover.transform().position({0, 0, 10});
  host.RunFrames(1);
  EXPECT_EQ(Summary(heard), "E1:C E1:A E2:D E2:B S2:C X2:A");
}

// Everything sits at the origin for the whole test, so the pair starts and ends only because the
// volume's body changes.
TEST(PhysicsWorld, PairsFollowTheBodyAColliderBelongsTo) {
  Engine engine;
  HeadlessHost host(engine, kStep);
  std::vector<Heard> wall, carrier;
  GameObject& holder = Place("Holder", {0, 0, 0});
  GameObject& volumeObject = Place("Volume", {0, 0, 0}, &holder.transform());
  BoxCollider& volume = AddBox(volumeObject);
  GameObject& w = Place("Wall", {0, 0, 0});
  AddBox(w, {1, 1, 1}, false);
  Listen(w, wall);
  GameObject& c = Place("Carrier", {0, 0, 0});
  Rigidbody& carrierBody = AddBody(c);
  Listen(c, carrier);

  // The volume and the wall overlap but neither has a body, so the first step reports nothing.
  host.RunFrames(1);
  EXPECT_EQ(volume.attachedRigidbody(), nullptr);
  Rigidbody& holderBody = AddBody(holder);
  EXPECT_EQ(volume.attachedRigidbody(), &holderBody);
  host.RunFrames(1);
  // The pair loses its only body while both colliders remain, so unlike a removed collider it ends
  // with an exit on frame 3.
  holderBody.enabled(false);
  EXPECT_EQ(volume.attachedRigidbody(), nullptr) << "a disabled body counts as none";
  host.RunFrames(1);
  // Now under the carrier, the volume counts as part of that body, so the pair enters again and
  // the carrier's object hears the wall too.
  volumeObject.transform().SetParent(&c.transform());
  EXPECT_EQ(volume.attachedRigidbody(), &carrierBody);
  host.RunFrames(1);
  EXPECT_EQ(Summary(wall), "E2:Volume X3:Volume E4:Volume");
  EXPECT_EQ(Summary(carrier), "E4:Wall");
}

// Static volumes are only re-measured when something along their hierarchy changed: each single
// change below moves the gate on or off the runner's ball (at x 1, radius 0.6).
TEST(PhysicsWorld, StaticVolumeFollowsChangesToItsHierarchyAndShape) {
  Engine engine;
  HeadlessHost host(engine, kStep);
  std::vector<Heard> heard;
  GameObject& runner = Place("Runner", {1, 0, 10});
  AddBody(runner);
  // The ball covers x from 0.4 to 1.6; the gate's ranges below are to be held against that.
  AddSphere(runner, 0.6f);
  Listen(runner, heard);
  GameObject& track = Place("Track", {0, 0, 0});
  GameObject& holder = Place("Holder", {0, 0, 0}, &track.transform());
  BoxCollider& gate = AddBox(Place("Gate", {0, 0, 0}, &holder.transform()), {1, 1, 1}, false);

  // The gate is still 10 units away along z, so the first frame is silent.
  host.RunFrames(1);
  track.transform().position({0, 0, 10});  // gate x -0.5..0.5: meets
  host.RunFrames(1);
  gate.centre = {3, 0, 0};  // 2.5..3.5
  host.RunFrames(1);
  gate.size = {4, 1, 1};  // 1..5
  host.RunFrames(1);
  holder.transform().localScale({0.05f, 1, 1});  // 0.05..0.25
  host.RunFrames(1);
  // The quarter turn sends the scaled centre offset, 3 * 0.05 = 0.15, along z. Across x the gate
  // is centred on 0 again and spans -0.5 to 0.5, so it meets the ball.
  holder.transform().localEulerAngles({0, 90, 0});  // its unit side now across x
  host.RunFrames(1);
  // Five units up, the gate's lowest point is at 4.5, clear of the ball's top at 0.6.
  holder.transform().localPosition({0, 5, 0});
  host.RunFrames(1);
  EXPECT_EQ(Summary(heard), "E2:Gate X3:Gate E4:Gate X5:Gate E6:Gate X7:Gate");
}

TEST(PhysicsWorld, ColliderWithANonFinitePoseMeetsNothingAndWarnsOnce) {
  // Declared before the engine so that it outlives it and also takes lines logged during teardown.
  LogCapture log;
  Engine engine;
  HeadlessHost host(engine, kStep);
  std::vector<Heard> heard;
  GameObject& m = Place("Broken", {std::numeric_limits<float>::quiet_NaN(), 0, 0});
  AddBody(m);
  AddBox(m);
  Listen(m, heard);
  AddBox(Place("Gate", {0, 0, 0}), {1, 1, 1}, false);

  host.RunFrames(2);
  // Two frames ran with the bad position, but only the first may warn.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_EQ(log.Count("'Broken'"), 1);
  // Once its position is finite the collider takes part again without being re-added, and enters
  // on the next frame.
  m.transform().position({0, 0, 0});
  host.RunFrames(1);
  EXPECT_EQ(Summary(heard), "E3:Gate");
}

// Notes the pairs it belongs to, from the side with the lower collider id only.
class PairTracker : public Behaviour {
 public:
  // These pointers are set by the test right after Add and must be in place before the first step,
  // since the hooks use them unchecked.
  Collider* own = nullptr;
  std::set<std::pair<int, int>>* pairs = nullptr;
  int* stays = nullptr;
  int* errors = nullptr;
  void OnTriggerEntered(Collider& o) override {
    // A failed insert means a second enter without an exit in between, which counts as an error.
    if (Mine(o) && !pairs->insert(Key(o)).second) ++*errors;
  }
  void OnTriggerStaying(Collider& o) override {
    if (!Mine(o)) return;
    ++*stays;
    // A stay is valid only for a pair that has entered and not yet left.
    if (!pairs->count(Key(o))) ++*errors;
  }
  void OnTriggerExited(Collider& o) override {
    if (Mine(o) && pairs->erase(Key(o)) != 1) ++*errors;
  }

 private:
  // Both sides of a pair hear its hooks; taking only the side with the lower id counts each pair
  // once and gives its key a fixed order.
  bool Mine(const Collider& o) const { return own->instanceId() < o.instanceId(); }
  std::pair<int, int> Key(const Collider& o) const { return {own->instanceId(), o.instanceId()}; }
};

// Every qualifying pair among the enabled colliders, tested directly.
std::set<std::pair<int, int>> PairsThatOverlap(const std::vector<Collider*>& colliders) {
  std::set<std::pair<int, int>> pairs;
  for (std::size_t i = 0; i < colliders.size(); ++i)
    for (std::size_t j = i + 1; j < colliders.size(); ++j) {
      Collider* a = colliders[i];
      Collider* b = colliders[j];
      if (!a->isActiveAndEnabled() || !b->isActiveAndEnabled()) continue;
      if (!a->isTrigger && !b->isTrigger) continue;
      // Sharing a body needs no test here: in the crowds below no object with a body has another
      // collider under it.
      if (!a->attachedRigidbody() && !b->attachedRigidbody()) continue;
      if (!ShapesOverlap(ShapeOf(*a), ShapeOf(*b))) continue;
      // Lower id first, to match the keys PairTracker makes.
      pairs.insert(
          {std::min(a->instanceId(), b->instanceId()), std::max(a->instanceId(), b->instanceId())});
    }
  return pairs;
}

// The sweep against every pair tested directly, over a crowd of moving, turned and scaled volumes.
TEST(PhysicsWorld, SweepFindsExactlyThePairsThatOverlap) {
  Engine engine;
  HeadlessHost host(engine, kStep);
  // The seed is fixed, but the standard leaves the algorithm of uniform_real_distribution to the
  // library, so the crowd may differ between platforms. The checks therefore compare with a direct
  // count rather than stored numbers.
  std::mt19937 rng(7);
  auto uniform = [&rng](float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(rng);
  };
  auto chance = [&](float p) { return uniform(0, 1) < p; };

  std::set<std::pair<int, int>> tracked;
  int stays = 0, errors = 0;
  std::vector<Collider*> colliders;
  for (int i = 0; i < 90; ++i) {
    GameObject& o =
        Place("O" + std::to_string(i), {uniform(-3, 3), uniform(-0.5f, 0.5f), uniform(0, 30)});
    if (chance(0.3f))
      o.transform().eulerAngles({chance(0.5f) ? uniform(0, 90) : 0, uniform(0, 360), 0});
    if (chance(0.2f))
      o.transform().localScale({uniform(0.5f, 2), uniform(0.5f, 2), uniform(0.5f, 2)});
    // About two in five objects get a body; the others stay at rest, so moving and resting volumes
    // meet as well as moving ones.
    if (chance(0.4f)) AddBody(o, {uniform(-2, 2), 0, uniform(-8, 8)});
    Collider& c =
        chance(0.6f) ? static_cast<Collider&>(AddBox(
                           o, {uniform(0.3f, 2), uniform(0.3f, 2), uniform(0.3f, 2)}, chance(0.5f)))
                     : AddSphere(o, uniform(0.2f, 1), chance(0.5f));
    auto& t = o.Add<PairTracker>();
    t.own = &c;
    t.pairs = &tracked;
    t.stays = &stays;
    t.errors = &errors;
    colliders.push_back(&c);
  }

  std::set<std::pair<int, int>> previous;
  for (int frame = 1; frame <= 150; ++frame) {
    // Reset so that the count covers this frame alone.
    stays = 0;
    host.RunFrames(1);
    const std::set<std::pair<int, int>> expected = PairsThatOverlap(colliders);
    std::size_t kept = 0;
    // Pairs that overlapped last frame and still do. Each of them must report exactly one stay,
    // while a pair that is new this frame reports an enter instead.
    for (const auto& p : expected) kept += previous.count(p);
    ASSERT_EQ(tracked, expected) << "frame " << frame;
    ASSERT_EQ(static_cast<std::size_t>(stays), kept) << "frame " << frame;
    previous = expected;
  }
  EXPECT_EQ(errors, 0);
  // Guards against a crowd so sparse that the comparisons above would hold with nothing in them.
  EXPECT_GT(previous.size() + stays, 0u) << "the crowd should meet at all";
}

// Volumes that rest are found through their own list; this checks it against every pair while
// bodies cross short volumes and a few long ones (which keep the running reach high), and while
// resting volumes move, change shape or trigger flag, and leave and come back.
TEST(PhysicsWorld, RestingVolumesOfAnyLengthMeetBodiesExactlyWhileTheyChange) {
  Engine engine;
  HeadlessHost host(engine, kStep);
  std::mt19937 rng(11);
  auto uniform = [&rng](float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(rng);
  };
  // Bodies run back and forth along the track.
  class Shuttle : public Behaviour {
   public:
    void OnPhysicsStep() override {
      Rigidbody& body = *gameObject().Get<Rigidbody>();
      const float z = transform().position().z;
      // Turns only a body that is heading outward. One at z 70.1 is reversed once; on the next
      // step it may still be past 70, but its velocity is negative by then, so it is not flipped
      // back.
      if ((z > 70 && body.velocity.z > 0) || (z < -10 && body.velocity.z < 0))
        body.velocity.z = -body.velocity.z;
    }
  };

  std::set<std::pair<int, int>> tracked;
  int stays = 0, errors = 0;
  std::vector<Collider*> colliders, volumes;
  auto track = [&](GameObject& o, Collider& c) {
    auto& t = o.Add<PairTracker>();
    t.own = &c;
    t.pairs = &tracked;
    t.stays = &stays;
    t.errors = &errors;
    colliders.push_back(&c);
  };
  // Parent of the odd-numbered volumes, so that moving it shifts half of them in one go.
  GameObject& road = Place("Road", {0, 0, 0});
  for (int i = 0; i < 60; ++i) {
    // Picks volumes 0, 20 and 40, which get lengths of 20 to 60 where the others have at most 3.
    const bool longOne = i % 20 == 0;
    GameObject& o = Place("V" + std::to_string(i), {uniform(-2, 2), 0, uniform(0, 60)},
                          i % 2 ? &road.transform() : nullptr);
    BoxCollider& box = AddBox(
        o, {uniform(0.3f, 1.5f), 1, longOne ? uniform(20, 60) : uniform(0.2f, 3)}, i % 3 != 0);
    track(o, box);
    volumes.push_back(&box);
  }
  for (int i = 0; i < 25; ++i) {
    GameObject& o = Place("B" + std::to_string(i), {uniform(-2, 2), 0, uniform(-10, 70)});
    AddBody(o, {0, 0, uniform(-12, 12)});
    o.Add<Shuttle>();
    // Odd bodies get balls and even ones boxes, with triggers and plain colliders alternating
    // within each kind, so pairs of two plain colliders also occur and must stay silent.
    Collider& c = i % 2 ? static_cast<Collider&>(AddSphere(o, uniform(0.2f, 0.8f), i % 4 == 1))
                        : AddBox(o, Vec3(uniform(0.2f, 1)), i % 4 == 0);
    track(o, c);
  }

  for (int frame = 1; frame <= 400; ++frame) {
    // One change every 20 frames makes 20 in the run, four of each kind, with steady frames
    // between them in which resting volumes stay unchanged.
    if (frame % 20 == 0) {
      // The cast is valid because only box colliders are put in volumes.
      BoxCollider& v = *static_cast<BoxCollider*>(volumes[rng() % volumes.size()]);
      switch (frame / 20 % 5) {
        case 0:
          v.transform().position({uniform(-2, 2), 0, uniform(0, 60)});
          break;
        case 1:
          v.size = {uniform(0.3f, 1.5f), 1, uniform(0.2f, 40)};
          break;
        case 2:
          // The flip can make or break pairs with no movement at all; a pair that no longer
          // qualifies has to exit for the sets to agree.
          v.isTrigger = !v.isTrigger;
          break;
        case 3:
          v.enabled(!v.enabled());
          // A volume that leaves drops its pairs without exit hooks.
          if (!v.enabled())
            std::erase_if(tracked, [id = v.instanceId()](const std::pair<int, int>& p) {
              // The volume may be on either side of the key. If its pairs were kept, the set would
              // not match the direct count, and entering again later would be taken for an error.
              return p.first == id || p.second == id;
            });
          break;
        case 4:
          // Sets a position instead of adding to it, so the road stays near the origin however
          // often it moves.
          road.transform().position({uniform(-1, 1), 0, uniform(-5, 5)});
          break;
      }
    }
    stays = 0;
    host.RunFrames(1);
    // Checked after the step, so the direct count sees the same poses the step ended with,
    // including the change made just before it.
    ASSERT_EQ(tracked, PairsThatOverlap(colliders)) << "frame " << frame;
  }
  EXPECT_EQ(errors, 0);
}

}  // namespace
}  // namespace sr
