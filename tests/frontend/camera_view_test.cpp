#include <gtest/gtest.h>

#include <string>

#include "frontend/draw/camera_view.h"

namespace sr {
namespace {

struct Pose {
  const char* name;
  Vec3 position;
  Vec3 euler;
};

class CameraViewPoses : public ::testing::TestWithParam<Pose> {};

// What lies ahead shows at the centre, what lies to the camera's right and up shows right and up
// in the picture, and what lies behind it does not show: checked for poses the game uses.
TEST_P(CameraViewPoses, ShowsTheCamerasForwardRightAndUpWhereThePictureHasThem) {
  const Quat rotation = EulerToQuat(GetParam().euler);
  const Vec3 p = GetParam().position;
  const Vec3 forward = rotation * Vec3(0, 0, 1), right = rotation * Vec3(1, 0, 0),
             up = rotation * Vec3(0, 1, 0);
  const CameraView view(p, rotation, 60, 1);
  const Vec2 size{200, 200};
  Vec2 at;
  float depth;

  ASSERT_TRUE(view.Project(p + forward * 10.0f, size, at, depth));
  EXPECT_NEAR(at.x, 100, 1e-3);
  EXPECT_NEAR(at.y, 100, 1e-3);
  EXPECT_NEAR(depth, 10, 1e-4);

  ASSERT_TRUE(view.Project(p + forward * 10.0f + right, size, at, depth));
  EXPECT_GT(at.x, 110);
  EXPECT_NEAR(at.y, 100, 1e-3);

  ASSERT_TRUE(view.Project(p + forward * 10.0f + up, size, at, depth));
  EXPECT_NEAR(at.x, 100, 1e-3);
  EXPECT_LT(at.y, 90);  // window y runs down

  EXPECT_FALSE(view.Project(p - forward * 5.0f, size, at, depth));
}

INSTANTIATE_TEST_SUITE_P(GamePoses, CameraViewPoses,
                         ::testing::Values(Pose{"AlongTheTrack", {0, 0, 0}, {0, 0, 0}},
                                           Pose{"RunFramingLookingDown", {0, 8, -10}, {25, 0, 0}},
                                           Pose{"TurnedToPlusX", {3, 1, 2}, {0, 90, 0}},
                                           Pose{"PitchedAndTurnedBack", {0, 5, 0}, {10, 200, 0}}),
                         [](const ::testing::TestParamInfo<Pose>& pose) {
                           return std::string(pose.param.name);
                         });

TEST(CameraView, SizesFollowTheFieldOfViewAndDistance) {
  const CameraView view({0, 0, 0}, kIdentity, 90, 2);
  Vec2 top, bottom;
  float depth;
  ASSERT_TRUE(view.Project({0, 0.5f, 10}, {400, 100}, top, depth));
  ASSERT_TRUE(view.Project({0, -0.5f, 10}, {400, 100}, bottom, depth));
  EXPECT_NEAR(bottom.y - top.y, view.UnitsPerWorldUnit(10, 100), 1e-3);
  EXPECT_NEAR(view.UnitsPerWorldUnit(10, 100), 5, 1e-4);  // a 90 degree view is 20 units tall at 10
}

}  // namespace
}  // namespace sr
