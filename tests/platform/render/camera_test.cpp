/*
 * Checks how the main camera is chosen as cameras are added, disabled, deactivated and destroyed,
 * and as engines nest. The choice follows the present state, so each change shows in the next
 * call.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/render/camera.h"

namespace sr {
namespace {

Camera& MakeCamera(const char* name, const char* tag = "Untagged") {
  GameObject& object = NewObject(name);
  object.tag(tag);
  return object.Add<Camera>();
}

TEST(Camera, MainIsTheFirstLiveTaggedCameraElseTheFirstLiveOne) {
  Engine engine;
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera& ui = MakeCamera("UICamera");
  EXPECT_EQ(Camera::Main(), &ui);
  Camera& main = MakeCamera("Main Camera", "MainCamera");
  Camera& second = MakeCamera("Second Main", "MainCamera");
  EXPECT_EQ(Camera::Main(), &main);

  // Disabling the component and deactivating its object both take a camera out of the running;
  // enabling it again restores its earlier place.
  main.enabled(false);
  EXPECT_EQ(Camera::Main(), &second);
  second.gameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(), &ui);
  main.enabled(true);
  EXPECT_EQ(Camera::Main(), &main);

  engine.scene().DestroyNow(main.gameObject());
  EXPECT_EQ(Camera::Main(), &ui);
}

TEST(Camera, OnlyTheCurrentEnginesCamerasCount) {
  Engine outer;
  Camera& outerCamera = MakeCamera("Outer", "MainCamera");
  {
    // The inner engine is current while it lives, and leaving this scope makes the outer one
    // current again.
    Engine inner;
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& innerCamera = MakeCamera("Inner");
    EXPECT_EQ(Camera::Main(), &innerCamera);
  }
  EXPECT_EQ(Camera::Main(), &outerCamera);
}

}  // namespace
}  // namespace sr
