#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/render/renderer.h"

namespace sr {
namespace {

TEST(Material, NamedOffsetsAreKeptApartFromTheMainOne) {
  Material m;
  m.SetTextureOffset("_EmissionMap", {0.05f, 0.05f});
  m.SetTextureOffset("_MainTex", {0, -1.5f});
  EXPECT_EQ(m.GetTextureOffset("_EmissionMap"), Vec2(0.05f, 0.05f));
  EXPECT_EQ(m.mainTextureOffset, Vec2(0, -1.5f));
  EXPECT_EQ(m.GetTextureOffset(""), Vec2(0, -1.5f));
  EXPECT_EQ(m.GetTextureOffset("_DetailMap"), Vec2(0, 0));
}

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
