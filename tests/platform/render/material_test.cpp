/*
 * Checks texture offsets stored by name: "_MainTex" writes through to the mainTextureOffset field,
 * other names keep their own value, and a name never set reads as zero.
 */
#include <gtest/gtest.h>

#include "platform/render/material.h"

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

}  // namespace
}  // namespace sr
