#include <gtest/gtest.h>

#include "support/game_world.h"

namespace sr {
namespace {

// Each reload rebuilds the same scene; anything left behind would grow the counts (and the
// sanitizer build reports heap leaks at exit).
TEST(SceneReload, RepeatedReloadsKeepTheSceneTheSameSize) {
  GameWorld world;
  world.Start();
  world.Frames(5);
  const std::size_t objects = world.engine.scene().objectCount();
  const std::size_t behaviours = world.engine.scene().behaviourCount();
  for (int i = 0; i < 10; ++i) {
    world.engine.ReloadScene();
    world.Frames(5);
  }
  EXPECT_EQ(world.engine.scene().objectCount(), objects);
  EXPECT_EQ(world.engine.scene().behaviourCount(), behaviours);
}

}  // namespace
}  // namespace sr
