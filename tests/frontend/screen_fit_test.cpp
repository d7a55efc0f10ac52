#include <gtest/gtest.h>

#include <vector>

#include "frontend/hud/mouse_touch.h"
#include "frontend/draw/screen_fit.h"

namespace sr {
namespace {

// The runner steers by touch 0's x delta: a drag to the right in the window must grow it.
TEST(ScreenFit, WindowDragsBecomeScreenPixelsWithYUp) {
  const ScreenFit fit({540, 960});
  EXPECT_EQ(fit.screen(), Vec2(1080, 1920));
  EXPECT_EQ(fit.ToScreen({0, 960}), Vec2(0, 0));        // bottom left of the window
  EXPECT_EQ(fit.ToScreen({540, 0}), Vec2(1080, 1920));  // top right
  EXPECT_EQ(fit.ToWindow(fit.ToScreen({123, 456})), Vec2(123, 456));

  MouseTouch mouse;
  std::vector<Touch> touches;
  mouse.Press(fit.ToScreen({100, 500}));
  mouse.WriteTo(touches);
  mouse.Move(fit.ToScreen({150, 480}));  // right and up on the screen
  mouse.WriteTo(touches);
  ASSERT_EQ(touches.size(), 1u);
  EXPECT_EQ(touches[0].deltaPosition, Vec2(100, 40));
}

TEST(ScreenFit, KeepsAPhoneShapedSafeAreaAndSurvivesAnEmptyWindow) {
  // Taller than a phone: all of it is safe area, at its own aspect.
  EXPECT_EQ(ScreenFit({540, 1170}).screen(), Vec2(1080, 2340));
  EXPECT_EQ(ScreenFit({540, 1170}).safeOrigin(), Vec2(0, 0));
  // Wider: a centred 9:16 column, touches mapped inside it.
  const ScreenFit wide({1280, 720});
  EXPECT_EQ(wide.safeSize(), Vec2(405, 720));
  EXPECT_EQ(wide.safeOrigin(), Vec2(437, 0));
  EXPECT_EQ(wide.screen(), Vec2(1080, 1920));
  EXPECT_NEAR(wide.ToScreen({437, 720}).x, 0, 1e-3);
  EXPECT_NEAR(wide.ToScreen({437 + 405, 0}).y, 1920, 1e-3);
  EXPECT_EQ(wide.ToWindow(wide.ToScreen({600, 300})), Vec2(600, 300));
  const ScreenFit collapsed({0, 0});
  EXPECT_GT(collapsed.scale(), 0);
  EXPECT_GT(collapsed.screen().y, 0);
}

// A phone with a notch and a home bar: the game keeps clear of both, and a touch at the top of
// what is left is the top of the game's screen.
TEST(ScreenFit, KeepsClearOfTheInsets) {
  const ScreenFit fit({390, 844}, {47, 0, 34, 0});
  EXPECT_EQ(fit.safeOrigin(), Vec2(0, 47));
  EXPECT_EQ(fit.safeSize(), Vec2(390, 844 - 47 - 34));
  EXPECT_NEAR(fit.ToScreen({0, 47}).y, fit.screen().y, 0.5);  // the screen height is rounded
  EXPECT_NEAR(fit.ToScreen({0, 844 - 34}).y, 0, 0.5);
  // Turned, with the notch on the left: the column centres in what the insets leave.
  const ScreenFit turned({844, 390}, {0, 34, 21, 47});
  EXPECT_EQ(turned.safeSize().y, 390 - 21);
  EXPECT_GE(turned.safeOrigin().x, 47);
  EXPECT_LE(turned.safeOrigin().x + turned.safeSize().x, 844 - 34);
  // Insets that leave nothing are ignored rather than collapsing the game.
  EXPECT_EQ(ScreenFit({100, 100}, {60, 0, 60, 0}).safeSize(), ScreenFit({100, 100}).safeSize());
}

}  // namespace
}  // namespace sr
