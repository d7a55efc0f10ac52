/*
 * Tests world and local poses, reparenting, Euler conversion and the notices sent to a watcher.
 * The central test writes to a chain of transforms and compares what they report with Recompute,
 * which works from the local values alone and so shows up a stale cache. ExpectCurrent reads the
 * world values and thereby refreshes them, so writes meant to pile up on a stale cache have to be
 * made before it runs.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"

namespace sr {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Transform, ReparentingKeepsTheWorldPoseUnderRotationAndScale) {
  Engine engine;
  GameObject& parent = NewObject("Parent");
  parent.transform().position({5, 1, -2});
  parent.transform().eulerAngles({0, 90, 0});
  parent.transform().localScale({2, 2, 2});
  GameObject& item = NewObject("Item");
  item.transform().position({1, 2, 3});
  item.transform().eulerAngles({10, 20, 30});
  item.transform().localScale({1, 3, 1});
  const Quat before = item.transform().rotation();

  item.transform().SetParent(&parent.transform(), true);
  ExpectNear(item.transform().position(), {1, 2, 3});
  // A quaternion and its negative are the same rotation, so the sign of the dot product is
  // dropped.
  EXPECT_GT(std::abs(glm::dot(item.transform().rotation(), before)), 0.99999f);
  // Under a parent scaled by 2 the local scale has to become 0.5, 1.5, 0.5 for this to hold.
  ExpectNear(item.transform().lossyScale(), {1, 3, 1});
  EXPECT_EQ(parent.transform().GetChild(0), &item.transform());

  item.transform().SetParent(nullptr, false);
  // With the world pose not kept and no parent left, the local position is now the world position.
  ExpectNear(item.transform().position(), item.transform().localPosition());
  // Parent is the first root, so the item joins the roots after it.
  EXPECT_EQ(item.transform().siblingIndex(), 1);
}

TEST(Transform, DirectionsFollowTheRotation) {
  Engine engine;
  Transform& t = NewObject("T").transform();
  t.eulerAngles({0, 90, 0});
  // A quarter turn about y takes forward from +z to +x and right from +x to -z.
  ExpectNear(t.forward(), {1, 0, 0});
  ExpectNear(t.right(), {0, 0, -1});
  t.forward({0, 0, -1});
  ExpectNear(t.forward(), {0, 0, -1});
  ExpectNear(t.up(), {0, 1, 0});
  t.right({0, 0, 1});
  ExpectNear(t.right(), {0, 0, 1});
}

TEST(Transform, EulerAnglesRoundTrip) {
  const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 72, 0}, {0, 180, 0}, {45, 300, 200}};
  for (Vec3 c : cases) {
    const Quat q = EulerToQuat(c);
    const Quat back = EulerToQuat(QuatToEuler(q));
    // Compared as rotations, because different angle triples can describe the same one.
    EXPECT_GT(std::abs(glm::dot(q, back)), 0.99999f) << c.x << "," << c.y << "," << c.z;
  }
  ExpectNear(QuatToEuler(EulerToQuat({10, 20, 30})), {10, 20, 30});
  // Angles come back in positive form, so -30 reads as 330.
  ExpectNear(QuatToEuler(EulerToQuat({0, -30, 0})), {0, 330, 0});
}

TEST(Transform, CannotHangUnderItsOwnDescendant) {
  Engine engine;
  GameObject& a = NewObject("A");
  GameObject& b = NewObject("B", &a.transform());
  // Would close a loop, so the call must leave both links as they were.
  a.transform().SetParent(&b.transform());
  EXPECT_EQ(a.transform().parent(), nullptr);
  EXPECT_EQ(b.transform().parent(), &a.transform());
}

// The world values worked out afresh from the local values up the chain, without any cache.
struct Reference {
  Mat4 matrix{1.0f};
  Quat rotation = kIdentity;
  Vec3 scale{1.0f};
};
Reference Recompute(const Transform& t) {
  Reference r;
  r.matrix = glm::translate(Mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
             glm::scale(Mat4(1.0f), t.localScale());
  r.rotation = t.localRotation();
  r.scale = t.localScale();
  // Recurses up to the root, applying the parent's values on the left so that they act after the
  // local ones.
  if (const Transform* p = t.parent()) {
    const Reference up = Recompute(*p);
    r.matrix = up.matrix * r.matrix;
    r.rotation = up.rotation * r.rotation;
    // Multiplied per axis without regard to rotation, which is the meaning lossyScale is held to
    // here.
    r.scale = up.scale * r.scale;
  }
  return r;
}

void ExpectCurrent(const Transform& t, const char* step) {
  SCOPED_TRACE(std::string(step) + ": " + t.gameObject().name());
  const Reference r = Recompute(t);
  ExpectNear(t.position(), Vec3(r.matrix[3]));
  EXPECT_GT(std::abs(glm::dot(t.rotation(), glm::normalize(r.rotation))), 0.99999f);
  ExpectNear(t.lossyScale(), r.scale);
  ExpectNear(t.TransformPoint({1, -2, 0.5f}), Vec3(r.matrix * Vec4(1, -2, 0.5f, 1)));
  // Looser tolerance, since undoing small scales enlarges rounding errors.
  ExpectNear(t.InverseTransformPoint(Vec3(r.matrix * Vec4(0.5f, 1, 2, 1))), {0.5f, 1, 2}, 1e-3f);
}

// Each step writes without reading in between (so the cache stays stale through several writes),
// then every transform of the chain must read as if worked out afresh.
TEST(Transform, CachedWorldValuesFollowEveryChangeAlongTheChain) {
  Engine engine;
  Transform& root = NewObject("Root").transform();
  Transform& mid = NewObject("Mid", &root).transform();
  Transform& leaf = NewObject("Leaf", &mid).transform();
  Transform& other = NewObject("Other").transform();
  root.localPosition({1, 2, 3});
  mid.localEulerAngles({0, 30, 10});
  mid.localScale({2, 1, 0.5f});
  leaf.localPosition({0, 1, -1});
  other.position({-4, 0, 8});
  other.eulerAngles({0, -90, 0});

  struct Step {
    const char* name;
    std::function<void()> change;
  };
  // The steps build on one another: every change starts from the state the previous one left, so
  // their order matters.
  const Step steps[] = {
      {"the leaf moves",
       [&] {
         leaf.localPosition({2, 0, 1});
       }},
      {"the leaf moves, then its parent turns",
       [&] {
         leaf.localPosition({-1, 3, 0});
         mid.localRotation(EulerToQuat({15, 0, 45}));
       }},
      {"the root moves, then the leaf turns",
       [&] {
         root.position({0, -1, 5});
         leaf.localEulerAngles({0, 0, 90});
       }},
      {"the root scales",
       [&] {
         root.localScale({1, 3, 1});
       }},
      {"a world position under a turned, scaled parent",
       [&] {
         // The setter has to turn the world point into a local one through the parent's current
         // pose.
         leaf.position({3, 3, 3});
       }},
      {"a world rotation under a turned parent",
       [&] {
         leaf.rotation(EulerToQuat({5, 10, 15}));
       }},
      {"re-hung keeping its world pose", [&] { mid.SetParent(&other, true); }},
      {"moved, then re-hung keeping its local pose",
       [&] {
         // This write leaves the world pose stale just before the parent changes; the new local
         // position must survive the move.
         mid.localPosition({0, 0, 2});
         mid.SetParent(&root, false);
       }},
      {"the new parent moves",
       [&] {
         root.localPosition({7, 0, 0});
       }},
  };
  for (const Step& step : steps) {
    step.change();
    // All four are checked, including those the step should not have touched.
    for (const Transform* t : {&root, &mid, &leaf, &other}) ExpectCurrent(*t, step.name);
  }
}

// Notes each call the physics world would get.
struct Ear : TransformWatcher {
  std::vector<std::uint32_t> heard;
  void WorldPoseStale(Transform&, std::uint32_t tag) override { heard.push_back(tag); }
};

TEST(Transform, AWatcherHearsOncePerChangeUntilTheNextReadAndTheStampMovesWithThePose) {
  Engine engine;
  Transform& root = NewObject("Root").transform();
  Transform& leaf = NewObject("Leaf", &root).transform();
  Ear ear;
  // The tag is handed back with every notice, so the list shows both how many came and for whom.
  leaf.Watch(&ear, 7);
  const std::uint64_t before = leaf.worldStamp();
  EXPECT_EQ(leaf.worldStamp(), before) << "nothing moved";

  root.localPosition({0, 0, 1});
  // Silent, because the leaf's world pose is already stale from the line before.
  root.localPosition({0, 0, 2});
  EXPECT_EQ(ear.heard, std::vector<std::uint32_t>{7}) << "once until the world pose is read";
  // Reading the stamp makes the pose current again, so the rotation below is heard as a second
  // notice.
  EXPECT_NE(leaf.worldStamp(), before);
  root.localRotation(EulerToQuat({0, 90, 0}));
  leaf.SetParent(nullptr, true);
  EXPECT_EQ(ear.heard, (std::vector<std::uint32_t>{7, 7, 7}))
      << "re-hanging reads the world pose, then changes it";
  // A null watcher ends the notices, so the move below adds none.
  leaf.Watch(nullptr, 0);
  leaf.localPosition({1, 1, 1});
  EXPECT_EQ(ear.heard.size(), 3u);
}

}  // namespace
}  // namespace sr
