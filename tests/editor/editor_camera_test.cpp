/*
 * Checks the editor camera's geometry for a view of 1000 by 600: screen points become rays, rays
 * meet the ground plane or a box, and panning, framing and zooming change the view. The camera is
 * used alone, with no scene.
 */
#include "editor/editor_camera.h"

#include <gtest/gtest.h>

namespace sr {
namespace {

constexpr Vec2 kView{1000, 600};

TEST(EditorCamera, LooksAtItsFocusAndKeepsTheGroundUnderADrag) {
  EditorCamera camera;
  camera.focus = {2, 0, 50};
  const auto centre = EditorCamera::OnPlane(camera.RayAt(kView * 0.5f, kView), 0);
  ASSERT_TRUE(centre);
  EXPECT_NEAR(glm::length(*centre - camera.focus), 0, 1e-3);
  // Looking down the track: a point higher on the screen lies further along it.
  const auto far = EditorCamera::OnPlane(camera.RayAt({500, 100}, kView), 0);
  ASSERT_TRUE(far);
  EXPECT_GT(far->z, centre->z);

  const Vec2 from{300, 400}, to{700, 200};
  // Taken before the pan; the ground point grabbed there must lie under the end of the drag
  // afterwards.
  const auto grabbed = EditorCamera::OnPlane(camera.RayAt(from, kView), 0);
  camera.Pan(from, to, kView);
  const auto under = EditorCamera::OnPlane(camera.RayAt(to, kView), 0);
  ASSERT_TRUE(grabbed && under);
  EXPECT_NEAR(glm::length(*grabbed - *under), 0, 1e-2);
}

TEST(EditorCamera, PicksTheBoxARayEntersAndZoomsWithinItsLimits) {
  EditorCamera camera;
  camera.focus = {0, 0, 30};
  camera.Frame({{-4.75f, 0, 29.75f}, {4.75f, 3, 30.25f}});
  EXPECT_NEAR(camera.focus.z, 30, 1e-4);
  const EditorCamera::Ray ray = camera.RayAt(kView * 0.5f, kView);
  EXPECT_TRUE(EditorCamera::Hit(ray, {{-4.75f, 0, 29.75f}, {4.75f, 3, 30.25f}}));
  // This box starts at x = 10, while the centre ray runs through x = 0.
  EXPECT_FALSE(EditorCamera::Hit(ray, {{10, 0, 29}, {12, 3, 31}}));
  // Enough steps to run into the limit, which is then met exactly.
  for (int i = 0; i < 100; ++i) camera.Zoom(1);
  EXPECT_EQ(camera.distance, EditorCamera::kNearest);
  for (int i = 0; i < 100; ++i) camera.Zoom(-1);
  EXPECT_EQ(camera.distance, EditorCamera::kFarthest);
}

}  // namespace
}  // namespace sr
