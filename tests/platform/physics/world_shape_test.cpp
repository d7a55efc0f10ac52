/*
 * Checks the shapes that colliders take in world space: the pose worked out from a transform
 * chain, the axis-aligned bounds, and the exact overlap test. The pose is compared with the
 * transform's own answers, the bounds with numbers worked by hand, and the overlap with pairs
 * placed just either side of contact. Each test makes its Engine before placing objects, since
 * they live in the current one.
 */
#include "platform/physics/world_shape.h"

#include <gtest/gtest.h>

#include "physics_test_support.h"

namespace sr {
namespace {

using namespace physics_test;

// The tolerance is absolute and per component, so expected values rounded to five decimals pass:
// 0.70711 is about 3e-6 from the true half diagonal.
void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-5);
  EXPECT_NEAR(a.y, b.y, 1e-5);
  EXPECT_NEAR(a.z, b.z, 1e-5);
}

TEST(WorldShape, PoseAgreesWithTheTransformsWorldValues) {
  Engine engine;
  GameObject& root = Place("Root", {1, 2, 3});
  root.transform().eulerAngles({10, 40, 0});
  // Uneven scales lie above rotated children, so applying scale and rotation in the wrong order
  // along the chain would move the point.
  root.transform().localScale({2, 1, 3});
  GameObject& mid = Place("Mid", {0, 0, 0}, &root.transform());
  mid.transform().localPosition({0.5f, -1, 2});
  mid.transform().localEulerAngles({0, -70, 25});
  mid.transform().localScale({0.5f, 2, 1});
  GameObject& leaf = Place("Leaf", {0, 0, 0}, &mid.transform());
  leaf.transform().localPosition({3, 0, -1});

  const Vec3 local(0.2f, 0.3f, -0.4f);
  const WorldPose pose = PoseOf(leaf.transform(), local);
  ExpectNear(pose.point, leaf.transform().TransformPoint(local));
  ExpectNear(pose.scale, leaf.transform().lossyScale());
  // A quaternion and its negative are the same rotation, so a dot product of 1 or -1 is a match.
  EXPECT_NEAR(std::fabs(glm::dot(pose.rotation, leaf.transform().rotation())), 1.0f, 1e-5);
}

TEST(WorldShape, BoundsFollowRotationScaleAndCentre) {
  Engine engine;
  GameObject& turned = Place("Turned", {0, 0, 10});
  turned.transform().eulerAngles({0, 45, 0});
  BoxCollider& box = AddBox(turned, {1, 2, 1});
  box.centre = {0, 1, 0};
  const Aabb b = box.bounds();
  // Turned by 45 degrees, half edges of 0.5 reach 0.5 * cos 45 + 0.5 * sin 45 = 0.70711 along x
  // and z. Height is untouched by yaw: centre 1, half height 1, so 0 to 2.
  ExpectNear(b.min, {-0.70711f, 0, 10 - 0.70711f});
  ExpectNear(b.max, {0.70711f, 2, 10 + 0.70711f});

  GameObject& stretched = Place("Stretched", {0, 0, 0});
  stretched.transform().localScale({1, 1, -4});
  // A ball stays a ball under uneven scale: its radius grows by the largest absolute factor, here
  // 0.5 * 4 = 2 on all three axes, and the minus sign drops out.
  const Aabb s = AddSphere(stretched, 0.5f).bounds();
  ExpectNear(s.min, {-2, -2, -2});
  ExpectNear(s.max, {2, 2, 2});
}

// Each case's bounds overlap; only the exact shapes tell the meeting pairs from the near misses.
TEST(WorldShape, OverlapIsExactForBallsAndTurnedBoxes) {
  struct Case {
    const char* name;
    bool sphereA;
    float yawA;
    Vec3 scaleA;
    bool sphereB;
    float sizeB;  // box edge or ball radius
    Vec3 positionB;
    bool overlaps;
  };
  // Distances decide these. From the box corner at (0.5, 0.5), a ball at 0.9 is 0.4 * 1.414 = 0.57
  // away and misses with radius 0.5; at 0.8 it is 0.42 away and meets. A turned box has its face
  // 0.5 along the diagonal, and (0.45, 0.45) lies 0.64 out, leaving a gap of 0.14 between the
  // radii 0.1 and 0.2. Exact contact counts as overlap.
  const Case cases[] = {
      {"ball off a box corner", false, 0, {1, 1, 1}, true, 0.5f, {0.9f, 0.9f, 0}, false},
      {"ball over a box corner", false, 0, {1, 1, 1}, true, 0.5f, {0.8f, 0.8f, 0}, true},
      {"ball off a turned box's face", false, 45, {1, 1, 1}, true, 0.1f, {0.45f, 0, 0.45f}, false},
      {"ball on a turned box's face", false, 45, {1, 1, 1}, true, 0.2f, {0.45f, 0, 0.45f}, true},
      {"box corner off a turned box's face",
       false,
       45,
       {1, 1, 1},
       false,
       1,
       {0.9f, 0, 0.9f},
       false},
      {"box corner in a turned box", false, 45, {1, 1, 1}, false, 1, {0.8f, 0, 0.8f}, true},
      {"two balls on a diagonal, apart", true, 0, {1, 1, 1}, true, 0.5f, {0.75f, 0.75f, 0}, false},
      {"two balls on a diagonal, meeting", true, 0, {1, 1, 1}, true, 0.5f, {0.7f, 0.7f, 0}, true},
      {"boxes touching face to face", false, 0, {1, 1, 1}, false, 1, {0, 0, 1}, true},
      {"ball meets a box grown by its scale", false, 0, {3, 1, 1}, true, 0.5f, {1.8f, 0, 0}, true},
      {"ball grown by its longest axis", true, 0, {1, 1, 4}, false, 1, {0, 0, 2.4f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    GameObject& a = Place("A", {0, 0, 0});
    a.transform().eulerAngles({0, c.yawA, 0});
    a.transform().localScale(c.scaleA);
    // The two arms have different collider types, so one is cast to the base to give the
    // conditional a common type.
    Collider& ca = c.sphereA ? static_cast<Collider&>(AddSphere(a, 0.5f)) : AddBox(a);
    GameObject& b = Place("B", c.positionB);
    Collider& cb =
        c.sphereB ? static_cast<Collider&>(AddSphere(b, c.sizeB)) : AddBox(b, Vec3(c.sizeB));
    const WorldShape sa = ShapeOf(ca), sb = ShapeOf(cb);
    // Without overlapping bounds a miss would prove nothing about the exact test.
    ASSERT_TRUE(sa.bounds.Overlaps(sb.bounds));
    EXPECT_EQ(ShapesOverlap(sa, sb), c.overlaps);
    // The answer must not depend on which shape comes first, including for mixed ball and box
    // pairs.
    EXPECT_EQ(ShapesOverlap(sb, sa), c.overlaps);
  }
}

}  // namespace
}  // namespace sr
