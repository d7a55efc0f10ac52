/*
 * Routes texture offsets to the main field or the named map; reading an unknown slot adds no
 * entry, while asking for a reference does.
 */
#include "platform/render/material.h"

namespace sr {

namespace {
bool IsMainSlot(std::string_view slot) {
  return slot.empty() || slot == "_MainTex";
}
}  // namespace

void Material::SetTextureOffset(std::string_view slot, Vec2 v) {
  TextureOffset(slot) = v;
}

Vec2& Material::TextureOffset(std::string_view slot) {
  if (IsMainSlot(slot)) return mainTextureOffset;
  // The map's transparent comparator searches by view, so a string is built only on first
  // insertion.
  auto it = textureOffsets.find(slot);
  if (it == textureOffsets.end()) it = textureOffsets.emplace(std::string(slot), Vec2{0, 0}).first;
  return it->second;
}

Vec2 Material::GetTextureOffset(std::string_view slot) const {
  if (IsMainSlot(slot)) return mainTextureOffset;
  auto it = textureOffsets.find(slot);
  return it != textureOffsets.end() ? it->second : Vec2{0, 0};
}

}  // namespace sr
