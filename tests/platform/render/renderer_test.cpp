/*
 * Checks that material() creates a slot when the list is empty, returns it by reference so the
 * colour sticks, and afterwards reuses the first slot without adding more.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/render/renderer.h"

namespace sr {
namespace {

TEST(Renderer, MaterialGivesTheFirstSlotAndMakesOneWhenThereIsNone) {
  Engine engine;
  Renderer& renderer = NewObject("Belt").Add<Renderer>();
  renderer.material().color = {1, 0, 0, 1};
  ASSERT_EQ(renderer.materials.size(), 1u);
  renderer.materials.push_back({});
  EXPECT_EQ(renderer.material().color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(renderer.materials.size(), 2u);
}

}  // namespace
}  // namespace sr
