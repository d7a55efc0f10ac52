#include <gtest/gtest.h>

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
  EXPECT_GT(std::abs(glm::dot(item.transform().rotation(), before)), 0.99999f);
  ExpectNear(item.transform().lossyScale(), {1, 3, 1});
  EXPECT_EQ(parent.transform().GetChild(0), &item.transform());

  item.transform().SetParent(nullptr, false);
  ExpectNear(item.transform().position(), item.transform().localPosition());
  EXPECT_EQ(item.transform().siblingIndex(), 1);
}

TEST(Transform, DirectionsFollowTheRotation) {
  Engine engine;
  Transform& t = NewObject("T").transform();
  t.eulerAngles({0, 90, 0});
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
    EXPECT_GT(std::abs(glm::dot(q, back)), 0.99999f) << c.x << "," << c.y << "," << c.z;
  }
  ExpectNear(QuatToEuler(EulerToQuat({10, 20, 30})), {10, 20, 30});
  ExpectNear(QuatToEuler(EulerToQuat({0, -30, 0})), {0, 330, 0});
}

TEST(Transform, CannotHangUnderItsOwnDescendant) {
  Engine engine;
  GameObject& a = NewObject("A");
  GameObject& b = NewObject("B", &a.transform());
  a.transform().SetParent(&b.transform());
  EXPECT_EQ(a.transform().parent(), nullptr);
  EXPECT_EQ(b.transform().parent(), &a.transform());
}

}  // namespace
}  // namespace sr
